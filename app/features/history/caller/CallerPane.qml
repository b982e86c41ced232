import QtQuick
import Kivo.History
import Kivo.Widgets

// The caller pane of the wide layout: the caller page of the pane's target, kept for 400 ms
// after the target is cleared while the shell slides the pane away. Any change of target
// starts a fresh page. Escape closes it.
FocusScope {
    id: pane
    objectName: "callerPane"
    property real topInset: 0

    CallerPaneModel { id: caller }

    // The pane stands at the window's end edge, under the strip (36 high) that holds the
    // window's buttons of that side: the pages' headers start below those buttons.
    readonly property real pageInset: KivoWindowButtons.end.length > 0 ? Math.max(topInset, 36) : topInset

    // Escape closes the pane while a target is set, wherever the keyboard is in the window
    // (without a click first), unless a modal overlay such as the search stands over it. The pane
    // takes no keyboard focus of its own: an item holding it when the wide layout gives way to
    // the narrow one left the window's section shortcuts dead.
    Shortcut {
        sequences: ["Escape"]
        context: Qt.WindowShortcut
        enabled: caller.open
        onActivated: caller.close()
    }

    // A string changes only when the target does (a caller, a focused call or a room): the page
    // is made afresh only then, with nothing of the last one kept.
    readonly property string shownIdentity: caller.showing ? caller.identity : ""
    onShownIdentityChanged: {
        page.active = false
        page.active = shownIdentity !== ""
    }
    Loader {
        id: page
        objectName: "paneContent"
        anchors.fill: parent
        active: pane.shownIdentity !== ""
        sourceComponent: caller.roomId === "" ? callerPage : roomPage
    }
    Component {
        id: callerPage
        CallerPage {
            target: caller.target
            topInset: pane.pageInset
            closeAction: () => caller.close()
        }
    }
    Component {
        id: roomPage
        RoomPage {
            roomId: caller.roomId
            title: caller.name
            topInset: pane.pageInset
            closeAction: () => caller.close()
        }
    }
}
