import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Shell

// The global search in a narrow window: a page over the whole shell that fades in while it
// rises from 4 % of its height below (260 ms; 200 ms back). It destroys itself once closed.
T.Popup {
    id: popup
    objectName: "searchPagePopup"
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: false
    focus: true
    padding: 0
    margins: 0
    // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
    background: PressFloor {}
    closePolicy: T.Popup.NoAutoClose
    onClosed: popup.destroy()

    property real v: 0
    enter: Transition {
        NumberAnimation { property: "v"; from: 0; to: 1; duration: 260; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "v"; to: 0; duration: 200; easing.type: Easing.OutCubic }
    }

    contentItem: SearchPage {
        inDialog: false
        opacity: popup.v
        transform: Translate { y: (1 - popup.v) * 0.04 * popup.height }
        onCloseRequested: popup.close()
    }
}
