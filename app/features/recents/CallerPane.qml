import QtQuick
import Kivo.Recents

// The caller pane of the wide layout: the caller page of the pane's target, kept for 400 ms
// after the target is cleared while the shell slides the pane away. Any change of target
// starts a fresh page. Escape closes it.
FocusScope {
    id: pane
    objectName: "callerPane"
    property real topInset: 0

    CallerPaneModel { id: caller }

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

    // A string changes only when the target does: the page is made again only then.
    readonly property string shownIdentity: caller.showing && caller.roomId === "" ? caller.identity : ""
    onShownIdentityChanged: {
        page.active = false
        page.active = shownIdentity !== ""
    }
    Loader {
        id: page
        anchors.fill: parent
        active: pane.shownIdentity !== ""
        sourceComponent: CallerPage {
            target: caller.target
            topInset: pane.topInset
            closeAction: () => caller.close()
        }
    }
    // A fresh page for each room the pane is given.
    Loader {
        anchors.fill: parent
        active: caller.showing && caller.roomId !== ""
        sourceComponent: RoomPage {
            roomId: caller.roomId
            title: caller.name
            topInset: pane.topInset
            closeAction: () => caller.close()
        }
    }
}
