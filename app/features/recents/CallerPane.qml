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

    Keys.onEscapePressed: if (caller.open) caller.close()
    focus: caller.open
    // Takes the keyboard on its own while a target is set, so Escape needs no click first.
    onFocusChanged: if (focus) forceActiveFocus()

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
