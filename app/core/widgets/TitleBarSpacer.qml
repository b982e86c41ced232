import QtQuick
import Kivo.Widgets

// A strip across the top of a screen from which the window can be dragged; with `buttons`
// it holds the window buttons, on the sides `buttonSides` names (WindowButtons.sides).
WindowDragArea {
    id: root
    property bool buttons: false
    property string buttonSides: "both"
    property alias buttonInk: windowButtons.ink
    width: parent ? parent.width : 0
    implicitHeight: 52
    height: implicitHeight

    WindowButtons {
        id: windowButtons
        objectName: "windowButtons"
        visible: root.buttons
        sides: root.buttonSides
    }
}
