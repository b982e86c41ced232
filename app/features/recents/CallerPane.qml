import QtQuick
import Kivo.Recents

// The caller pane of the wide layout: the caller or room the pane's target names, kept for
// 400 ms after the target is cleared while the shell slides the pane away. Escape closes it.
FocusScope {
    id: pane
    objectName: "callerPane"
    property real topInset: 0

    CallerPaneModel { id: caller }

    Keys.onEscapePressed: if (caller.open) caller.close()
    focus: caller.open
    // Takes the keyboard on its own while a target is set, so Escape needs no click first.
    onFocusChanged: if (focus) forceActiveFocus()

    CallerCard {
        anchors.fill: parent
        visible: caller.showing && caller.roomId === ""
        topInset: pane.topInset
        name: caller.name
        number: caller.number
        named: caller.named
        onCallRequested: caller.call()
        onCloseRequested: caller.close()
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
