import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The kit's list and search controls: the search bar, a found entry's glow, face groups and
// the day picker. Texts are English; the controls translate them.
Item {
    id: root
    property bool persian: false
    width: 1360
    height: 980
    LayoutMirroring.enabled: persian
    LayoutMirroring.childrenInherit: true

    readonly property bool glass: KivoGlass.useLiquidGlass
    function t(en, fa) { return persian ? fa : en }

    GlassBackdrop {
        anchors.fill: parent
        BackdropPattern { anchors.fill: parent }
        Rectangle {
            anchors.fill: parent
            color: KivoKit.windowGlassTint(KivoTheme.dark)
        }
    }

    Flow {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        GalleryCell {
            cellName: "GlassSearchBar"
            title: "GlassSearchBar · SearchField"
            Rectangle {
                anchors.fill: parent
                visible: !root.glass
                radius: 12
                color: KivoTheme.surface
            }
            Column {
                width: parent.width
                spacing: 14
                GlassSearchBar {
                    width: parent.width
                    hint: "Search"
                    actions: [{ icon: "dial-pad", tooltip: "Keypad", onTap: () => {} }]
                }
                GlassSearchBar {
                    width: parent.width
                    hint: "Search"
                    text: root.t("Sara", "سارا")
                }
                SearchField {
                    width: parent.width
                    hint: "Search"
                    filled: true
                    text: "0912"
                }
            }
        }

        GalleryCell {
            cellName: "FoundFlash"
            title: "FoundFlash at its first pulse · GlassIconButton"
            Column {
                width: parent.width
                spacing: 10
                Repeater {
                    model: 2
                    Rectangle {
                        id: card
                        required property int index
                        width: parent.width
                        height: 60
                        radius: 20
                        color: KivoTheme.surfaceContainerHigh
                        KivoText {
                            anchors.left: parent.left
                            anchors.leftMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.index === 0 ? root.t("Voicemail from Sara", "پیام صوتی از سارا") : root.t("Voicemail from Ali", "پیام صوتی از علی")
                            font: KivoTheme.bodyLarge.font
                            color: KivoTheme.onSurface
                        }
                        // The glow as it stands a quarter of the way in.
                        Rectangle {
                            anchors.fill: parent
                            visible: card.index === 0
                            radius: 20
                            readonly property real g: KitRules.glowStrength(0.25)
                            color: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, 0.32 * g)
                            border.width: 2
                            border.color: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, g)
                        }
                    }
                }
                Row {
                    spacing: 10
                    GlassIconButton { icon: "back-chevron"; iconSize: 28; tooltip: "Back" }
                    GlassIconButton { icon: "search"; tooltip: "Search" }
                    GlassIconButton { icon: "close"; tooltip: "Cancel" }
                }
            }
        }

        GalleryCell {
            cellName: "FaceGroups"
            title: "FaceRow 18 · 0.72 and FaceCluster 1 to 6"
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: KivoTheme.surface
                Column {
                    anchors.centerIn: parent
                    spacing: 18
                    Row {
                        spacing: 18
                        anchors.horizontalCenter: parent.horizontalCenter
                        FaceRow { faces: root.people.slice(0, 2); size: 18; face: faceView }
                        FaceRow { faces: root.people.slice(0, 4); size: 18; face: faceView }
                        FaceRow { faces: root.people.slice(0, 4); size: 36; face: faceView }
                    }
                    Row {
                        spacing: 14
                        Repeater {
                            model: [1, 2, 3, 4, 5, 6]
                            FaceCluster {
                                required property int modelData
                                faces: root.people.slice(0, modelData)
                                size: 52
                                face: faceView
                            }
                        }
                    }
                }
            }
        }

        GalleryCell {
            cellName: "SwipeActions"
            title: "SwipeActions: shut, trailing, open, armed full swipe"
            height: 330
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: KivoTheme.surface
                clip: true
                Column {
                    anchors.fill: parent
                    anchors.topMargin: 6
                    Repeater {
                        model: [
                            { id: "a", name: "Sara Karimi", fa: "سارا کریمی", reach: 0, release: false },
                            { id: "b", name: "Ali Rezaei", fa: "علی رضایی", reach: -70, release: false },
                            { id: "c", name: "Mina Ahmadi", fa: "مینا احمدی", reach: 60, release: true },
                            { id: "d", name: "Reza Tehrani", fa: "رضا تهرانی", reach: 260, release: false }
                        ]
                        SwipeActions {
                            id: swipeRow
                            required property var modelData
                            required property int index
                            width: parent.width
                            height: 72
                            rowId: modelData.id
                            leading: [
                                { label: "Call back", icon: "microphone", color: "#34C759", onTap: () => {} },
                                { label: "Voicemail", icon: "voicemail", color: "#5E5CE6", onTap: () => {} }
                            ]
                            trailing: [
                                { label: "Delete", icon: "close", color: "#FF3B30", onTap: () => {}, noFullSwipe: true }
                            ]
                            SwipeHairline {
                                anchors.fill: parent
                                show: swipeRow.index < 3
                                nextRowId: ["b", "c", "d", undefined][swipeRow.index]
                                Row {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 12
                                    PersonAvatar { size: 44; name: swipeRow.modelData.name }
                                    KivoText {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: root.persian ? swipeRow.modelData.fa : swipeRow.modelData.name
                                        font: KivoTheme.bodyLarge.font
                                        color: KivoTheme.onSurface
                                    }
                                }
                            }
                            // Caught mid-drag (or let go, for the open one) so that each state shows,
                            // once the row has its width.
                            property bool posed: false
                            onWidthChanged: {
                                if (width <= 0 || posed || modelData.reach === 0)
                                    return
                                posed = true
                                if (modelData.release)
                                    openLater.start()
                                else
                                    pose()
                            }
                            function pose() {
                                begin()
                                move(modelData.reach)
                                if (modelData.release)
                                    end(0)
                            }
                            // After the others: a drag that starts shuts the open row.
                            Timer {
                                id: openLater
                                interval: 50
                                onTriggered: swipeRow.pose()
                            }
                        }
                    }
                }
            }
        }

        GalleryCell {
            cellName: "FilterMenu"
            title: "HeaderCapsule with FilterButton, and the open FilterMenu"
            height: 330
            HeaderCapsule {
                id: capsuleScope
                anchors.right: parent.right
                width: 88
                height: 42
                capsule: capsuleBox
                Loader {
                    id: capsuleBox
                    anchors.fill: parent
                    sourceComponent: root.glass ? glassCapsule : plainCapsule
                }
                Row {
                    anchors.centerIn: parent
                    FilterButton { active: false }
                    FilterButton { active: true }
                }
            }
            Component {
                id: glassCapsule
                LiquidPanel { radius: 21; shadow: true; tint: capsuleScope.active ? Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, 0.35) : "transparent" }
            }
            Component {
                id: plainCapsule
                PlainPanel { radius: 21; shadow: true }
            }
            // The open menu as it stands under its capsule.
            Loader {
                anchors.right: parent.right
                y: 50
                width: 260
                height: item ? item.implicitHeight : 0
                sourceComponent: root.glass ? glassMenu : plainMenu
            }
            Component {
                id: glassMenu
                KivoLens {
                    radius: 24
                    implicitHeight: glassOptions.implicitHeight
                    FilterMenuOptions { id: glassOptions; width: 260; groups: root.filterGroups }
                }
            }
            Component {
                id: plainMenu
                PlainPanel {
                    radius: 20
                    shadow: true
                    implicitHeight: plainOptions.implicitHeight
                    FilterMenuOptions { id: plainOptions; width: 260; groups: root.filterGroups }
                }
            }
        }

        GalleryCell {
            cellName: "DayPicker"
            title: "DayPicker: days with items, today filled"
            height: 440
            Loader {
                anchors.fill: parent
                sourceComponent: root.glass ? glassFrame : plainFrame
            }
            Component {
                id: glassFrame
                LiquidPanel { radius: 28; amount: 0.4; blur: 18; shadow: true }
            }
            Component {
                id: plainFrame
                PlainPanel { radius: 28; shadow: true }
            }
            DayPicker {
                id: picker
                anchors.fill: parent
                anchors.topMargin: 12
                initial: new Date(2024, 2, 12)
                title: "Go to date"
                // Fixed, so that every shot shows the same month.
                Component.onCompleted: model.today = new Date(2024, 2, 12)
                loadMonth: (start, end) => {
                    const days = []
                    for (let d = new Date(start); d < end; d.setDate(d.getDate() + 3))
                        days.push(Math.floor(Date.UTC(d.getFullYear(), d.getMonth(), d.getDate()) / 86400000))
                    return days
                }
            }
        }
        GalleryCell {
            cellName: "GlassSection"
            title: "GlassSection: scrolled list under the floating header · PullToRefresh"
            height: 260
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: KivoTheme.surface
                clip: true
                SectionScroll {
                    anchors.fill: parent
                    GlassSection {
                        anchors.fill: parent
                        header: PanelHeader {
                            title: "Calls"
                            actions: Component {
                                Row { FilterButton { active: true } }
                            }
                        }
                        body: PullToRefresh {
                            topPadding: 8
                            refresh: () => new Promise(() => {})
                            ListView {
                                id: calls
                                model: 12
                                // Scrolled a little once laid out, so that the header shows its
                                // scrolled form.
                                Timer {
                                    running: true
                                    repeat: true
                                    interval: 100
                                    onTriggered: calls.contentY = calls.originY - calls.topMargin + 110
                                }
                                delegate: Item {
                                    id: callRow
                                    required property int index
                                    width: ListView.view.width
                                    height: 52
                                    Row {
                                        anchors.left: parent.left
                                        anchors.leftMargin: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 12
                                        PersonAvatar { size: 36; name: root.people[callRow.index % 6].name }
                                        KivoText {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: root.people[callRow.index % 6].name
                                            font: KivoTheme.bodyLarge.font
                                            color: KivoTheme.onSurface
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

    }

    readonly property var filterGroups: [
        [{ label: "All calls", icon: "voicemail", selected: true, count: 128 },
         { label: "Missed", icon: "close", iconColor: "#FF3B30", count: 3 }],
        [{ label: "Line 1", icon: "person", subtitle: "021 5555 0101", count: 0, showZero: true },
         { label: "Line 2", icon: "person", subtitle: "021 5555 0102" }]
    ]
    readonly property var people: [
        { name: "Sara Karimi" }, { name: "علی رضایی" }, { name: "Mina Ahmadi" }, { name: "Reza Tehrani" },
        { name: "Nima Farahani" }, { name: "Leila Moradi" }
    ]
    Component {
        id: faceView
        PersonAvatar {
            property var modelData
            property real diameter
            size: diameter
            name: modelData ? modelData.name : ""
        }
    }
}
