pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Navigation
import Kivo.Shell
import Kivo.L10n
import Kivo.Widgets
import Kivo.Theme
import QtQuick.Controls

// Wraps what a signed-in user sees (the home shell or the banner): the menus' shortcuts work
// wherever the window has the keyboard, and dial characters typed outside text fields go to
// the dial pad. With `menuShown` (the full window) the menus stand in the window's title
// strip, at its start, and every search request opens the global search over the window.
TypeToDial {
    id: root
    objectName: "appShortcuts"
    readonly property AppMenuModel menus: menuModel
    property bool menuShown: false
    // The menus' titles stand on a dark ground, whatever the theme.
    property bool menuOnDark: false
    // While the window's stack cross-fades to another screen, both screens' shortcuts exist:
    // the leaving one lets go of its keys, which would otherwise be ambiguous and do nothing.
    readonly property bool leaving: StackView.view !== null
        && (StackView.status === StackView.Deactivating || StackView.status === StackView.Inactive)

    AppMenuModel { id: menuModel }

    GlobalSearch {
        id: search
        anchors.fill: parent
    }
    Connections {
        target: Navigation
        enabled: root.menuShown && !root.leaving
        function onSearchRequested() { search.open() }
    }

    AppMenuBar {
        z: 1
        visible: root.menuShown
        model: menuModel
        ink: root.menuOnDark ? "white" : KivoTheme.onSurface
        // After the window buttons the desktop puts at the start, if any.
        readonly property real start: 12 + (KivoWindowButtons.start.length > 0 ? KivoWindowButtons.start.length * 30 + 8 : 0)
        x: L10n.rightToLeft ? root.width - width - start : start
        y: 14
    }

    // One shortcut per item that has a key. The keys never change, only whether each item is
    // enabled: the shortcuts stay and follow their items, so no stale copy can make a key
    // ambiguous while the menus are rebuilt.
    Instantiator {
        model: menuModel.keyedItems
        delegate: Shortcut {
            required property var modelData
            sequence: modelData.sequence
            context: Qt.ApplicationShortcut
            enabled: !root.leaving && menuModel.menus[modelData.menu].items[modelData.item].enabled
            autoRepeat: false
            onActivated: menuModel.trigger(modelData.menu, modelData.item)
        }
    }
}
