import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n
import Kivo.LiquidTabs

// The navigation bar and the loupe tab bar in the states worth looking at, over the busy
// backdrop: unfolded with the search action, with an accessory, folded, without a current
// item, the loupe lifted mid-drag, and the segmented control drawn with the loupe.
Item {
    id: stage
    readonly property bool glass: KivoGlass.useLiquidGlass
    readonly property bool persian: LayoutMirroring.enabled
    function t(en, fa) { return persian ? fa : en }

    readonly property var items: [
        { icon: "voicemail", activeIcon: "voicemail", label: t("Calls", "تماس‌ها"), badge: 3 },
        { icon: "person", activeIcon: "person", label: t("Contacts", "مخاطبان"), badge: 0 },
        { icon: "dial-pad", activeIcon: "dial-pad", label: t("Keypad", "صفحه‌کلید"), badge: 0 },
        { icon: "bell", activeIcon: "bell", label: t("Inbox", "صندوق"), badge: 120 }
    ]
    readonly property var search: ({ icon: "search", label: t("Search", "جستجو"), tap: () => {} })
    readonly property var nowPlaying: ({ child: playing, label: t("Now playing", "در حال پخش"), tap: () => {} })
    Component {
        id: playing
        Item {
            KivoText {
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.leftMargin: 20
                text: stage.t("Now playing: Alice Martin", "در حال پخش: علی رضایی")
                color: KivoTheme.onSurface
                font: KivoTheme.type(600, color, 14, 1.2).font
            }
        }
    }
    Component {
        id: segmentedBar
        SegmentedLoupeBar {}
    }
    Component.onCompleted: KivoGlass.segmentedTabBar = segmentedBar

    // Lifts the loupe of the loose bar as a finger would, halfway between two tabs.
    function pose() {
        const m = loose.motion
        m.touchDown(loose.width * 0.3)
        m.dragUpdate(loose.width * 0.42)
        m.dragUpdate(loose.width * 0.45)
        m.fastForward(0.6)
    }
    // The same drag carried on to the bar's end, where the loupe presses against its rim:
    // `start` for the first tab's end, else the last tab's.
    function poseAtEnd(start) {
        const m = loose.motion
        const at = share => loose.width * (start ? 1 - share : share)
        m.touchDown(at(0.75))
        m.dragUpdate(at(0.9))
        m.dragUpdate(at(0.99))
        m.fastForward(0.6)
    }

    GlassBackdrop {
        anchors.fill: parent
        BackdropPattern { anchors.fill: parent }
        Rectangle {
            anchors.fill: parent
            color: KivoKit.windowGlassTint(KivoTheme.dark)
        }
    }

    Column {
        x: 14
        y: 20
        width: stage.width - 28
        spacing: 22

        GlassNavBar {
            objectName: "barPlain"
            width: parent.width
            items: stage.items
            index: 0
            action: stage.search
            onSelect: i => index = i
        }
        GlassNavBar {
            objectName: "barAccessory"
            width: parent.width
            items: stage.items
            index: 3
            action: stage.search
            accessory: stage.nowPlaying
        }
        GlassNavBar {
            objectName: "barFolded"
            width: parent.width
            items: stage.items
            index: 1
            action: stage.search
            accessory: stage.nowPlaying
            folded: true
        }
        GlassNavBar {
            objectName: "barNoCurrent"
            width: parent.width
            items: stage.items
            index: -1
        }
        LoupeTabBar {
            id: loose
            objectName: "looseBar"
            width: parent.width
            height: 56
            tabs: stage.items
            index: 1
            selectedColor: KivoTheme.primary
            platterTints: [Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.1)]
            shadows: [{ color: "#1F000000", y: 8, blur: 24 }]
        }
        GlassSegmented {
            width: parent.width
            labels: [stage.t("Colleagues", "همکاران"), stage.t("Phone", "تلفن")]
            badges: [0, 3]
            selected: 0
        }
        GlassSegmented {
            width: parent.width
            labels: [stage.t("All", "همه"), stage.t("Missed", "بی‌پاسخ"), stage.t("Voicemail", "پیام صوتی")]
            badges: [0, 12, 0]
            selected: 2
        }
    }
}
