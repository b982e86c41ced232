import QtQuick
import Kivo.Widgets

// A strip across the top of a screen from which the window can be dragged; with `buttons`
// it keeps the window buttons' place at its top right.
WindowDragArea {
    id: root
    property bool buttons: false
    width: parent ? parent.width : 0
    implicitHeight: 52
    height: implicitHeight

    WindowButtons {
        visible: root.buttons
        anchors.top: parent.top
        anchors.right: parent.right
    }
}
