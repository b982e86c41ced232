pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Navigation
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n
import Kivo.LiquidTabs

// The narrow layout: the sections one at a time (each keeps its state once visited, the dial
// pad is built afresh), the floating bottom bar with its accessory, the settings sliding in
// from the end side over the sections (380 ms), and while a call is up the call page over
// everything.
Item {
    id: narrow
    objectName: "narrowLayout"
    required property HomeModel model
    required property ShellSlots slots
    // What the shell opens things from (the search, the full player).
    property Item context: narrow

    readonly property real dir: LayoutMirroring.enabled ? -1 : 1
    readonly property color ground: KivoTheme.surface

    // The settings slide, v: 0 closed, 1 open. Forward it eases out, back in and out.
    property real progress: 0
    property bool opening: true
    readonly property real v: opening ? 1 - Math.pow(1 - progress, 3)
                                      : (progress < 0.5 ? 4 * Math.pow(progress, 3) : 1 - Math.pow(-2 * progress + 2, 3) / 2)
    readonly property bool settingsOpen: model.settingsOpen
    // Gone once the panel has come to rest closed.
    readonly property bool settingsLayer: settingsOpen || progress > 0
    readonly property bool settingsCovering: v === 1 && settingsOpen
    readonly property bool appVisible: !model.callCoversApp
    NumberAnimation { id: slide; target: narrow; property: "progress" }
    property bool appliedOpen: false
    // After the frame, as the panel opens when the section becomes the settings.
    Timer { id: settingsSoon; interval: 0; onTriggered: narrow.applySettings() }
    onSettingsOpenChanged: settingsSoon.restart()
    function applySettings() {
        if (settingsOpen === appliedOpen)
            return
        appliedOpen = settingsOpen
        slide.stop()
        opening = settingsOpen
        slide.from = progress
        slide.to = settingsOpen ? 1 : 0
        slide.duration = 380 * Math.abs(slide.to - progress)
        slide.start()
    }
    Component.onCompleted: {
        syncTabs()
        applySettings()
    }

    // The sections kept once visited, in the order first visited; a list model, so that a
    // new one is added without building the others again.
    ListModel { id: kept }
    function syncTabs() {
        const tabs = model.tabs
        for (let i = kept.count - 1; i >= 0; --i) {
            if (tabs.indexOf(kept.get(i).section) < 0)
                kept.remove(i)
        }
        for (const s of tabs) {
            let found = false
            for (let i = 0; i < kept.count; ++i)
                found = found || kept.get(i).section === s
            if (!found)
                kept.append({ section: s })
        }
    }
    Connections {
        target: narrow.model
        function onChanged() { narrow.syncTabs() }
    }

    Item {
        id: app
        objectName: "app"
        anchors.fill: parent
        visible: narrow.appVisible

        TitleBarSpacer {
            id: titleBar
            height: 32
            buttons: true
        }

        CallShownElsewhere {
            y: titleBar.height
            width: parent.width
            height: parent.height - y

            FloatingNav {
                id: sectionArea
                anchors.fill: parent
                clearance: narrow.model.clearance

                Item {
                    id: tabs
                    objectName: "tabs"
                    width: sectionArea.width
                    height: sectionArea.height
                    x: -0.28 * narrow.width * narrow.v * narrow.dir
                    visible: !narrow.settingsCovering

                    Repeater {
                        model: kept
                        delegate: SectionHost {
                            objectName: "tab-" + section
                            width: tabs.width
                            height: tabs.height
                            visible: section === narrow.model.shown
                            enabled: visible && !narrow.settingsOpen
                            model: narrow.model
                            slots: narrow.slots
                        }
                    }
                    ViewLoader {
                        objectName: "keypad"
                        anchors.fill: parent
                        wanted: narrow.model.shown === AppSection.Keypad
                        file: "SectionHost.qml"
                        properties: ({ model: narrow.model, slots: narrow.slots, section: AppSection.Keypad })
                    }
                }

                Rectangle {
                    objectName: "dim"
                    anchors.fill: parent
                    visible: narrow.v > 0
                    color: "black"
                    opacity: 0.18 * narrow.v
                }

                ViewLoader {
                    id: settingsLayer
                    objectName: "settingsLayer"
                    width: sectionArea.width
                    height: sectionArea.height
                    x: (1 - narrow.v) * narrow.width * narrow.dir
                    wanted: narrow.settingsLayer
                    file: "SettingsPanel.qml"
                    properties: ({ model: narrow.model, slots: narrow.slots, color: narrow.ground })
                    onLoaded: {
                        item.v = Qt.binding(() => narrow.v)
                        item.dir = Qt.binding(() => narrow.dir)
                    }
                }
            }
        }
    }

    // The list goes on under the bar.
    Rectangle {
        objectName: "bottomFade"
        visible: narrow.appVisible && !narrow.settingsCovering
        anchors.bottom: parent.bottom
        width: parent.width
        height: narrow.model.clearance + 28
        opacity: 1 - narrow.v
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(narrow.ground.r, narrow.ground.g, narrow.ground.b, 0) }
            GradientStop { position: 0.7; color: Qt.rgba(narrow.ground.r, narrow.ground.g, narrow.ground.b, 0.92) }
            GradientStop { position: 1; color: Qt.rgba(narrow.ground.r, narrow.ground.g, narrow.ground.b, 0.92) }
        }
    }

    Loader {
        id: bar
        objectName: "barSlot"
        active: narrow.appVisible
        x: 14 + narrow.width * -0.28 * narrow.v * narrow.dir
        width: narrow.width - 28
        height: item ? (item as Item).implicitHeight : 56
        y: narrow.height - NavRules.bottomGap(0) - height
        opacity: Math.max(0, Math.min(1, 1 - narrow.v))
        enabled: !narrow.settingsOpen
        visible: !narrow.settingsCovering
        sourceComponent: narrow.slots.bottomBar
        onLoaded: {
            const b = item as GlassNavBar
            b.items = Qt.binding(() => narrow.model.offered.map(s => ({
                icon: narrow.iconUrl(ShellLayout.icon(s, false)), activeIcon: narrow.iconUrl(ShellLayout.icon(s, true)),
                label: L10n.tr(ShellLayout.label(s)), badge: narrow.model.badges[s]
            })))
            b.index = Qt.binding(() => narrow.model.offered.indexOf(narrow.model.shown))
            b.action = Qt.binding(() => narrow.model.account ? narrow.searchAction : null)
            b.accessory = Qt.binding(() => narrow.accessoryOf(narrow.model.accessory))
            b.folded = Qt.binding(() => narrow.model.folded)
            b.select.connect(i => narrow.model.show(narrow.model.offered[i]))
            b.unfold.connect(() => narrow.model.unfold())
        }
    }
    // The bar takes translated labels, and icons by URL for the shell's own glyphs.
    readonly property var ownIcons: ["call", "call-fill", "people", "people-fill", "inbox", "inbox-fill", "settings",
        "settings-fill", "refresh", "play", "pause", "clock"]
    function iconUrl(name) { return ownIcons.indexOf(name) >= 0 ? "qrc:/qt/qml/Kivo/Shell/icons/" + name + ".svg" : name }
    readonly property var searchAction: ({ icon: "search", label: L10n.tr("Search"), tap: () => narrow.slots.openSearch(narrow.context, false) })
    readonly property Component nowPlaying: Qt.createComponent("NowPlayingAccessory.qml")
    function accessoryOf(kind) {
        switch (kind) {
        case 1: return { child: nowPlaying, label: L10n.tr("Now playing"), tap: () => slots.showRecordingPlayer(narrow.context) }
        case 2: return { child: slots.continueCallCapsule, label: L10n.tr("Call on your other device"), tap: null }
        default: return null
        }
    }

    ViewLoader {
        id: callPage
        objectName: "callLayer"
        anchors.fill: parent
        wanted: narrow.model.callUp
        file: "CallPageMorph.qml"
        properties: ({ open: true, content: narrow.slots.phonePanel })
        onLoaded: (item as CallPageMorph).reported.connect(open => narrow.model.callPageOpen = open)
    }
    // The call page covers the app's title strip: the window keeps its buttons over the call.
    TitleBarSpacer {
        height: 32
        visible: narrow.model.callCoversApp
        buttons: true
        buttonInk: "white"
    }
}
