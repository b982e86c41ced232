import QtQuick
import Kivo.Recents

// The caller pane of the wide layout: the caller or room the pane's target names, kept for
// 400 ms after the target is cleared while the shell slides the pane away. Escape closes it.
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

    CallerCard {
        anchors.fill: parent
        visible: caller.showing
        topInset: pane.topInset
        name: caller.name
        number: caller.number
        named: caller.named
        onCallRequested: caller.call()
        onCloseRequested: caller.close()
    }
}
