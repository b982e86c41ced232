import QtQuick
import QtQuick.Controls
import Kivo.CallScreen

// A round call button of the banner: its colour, a white icon; at 30 % of its colour and inert
// without an action.
AbstractButton {
    id: button
    property color fill: "#34C759"
    property string glyph: "phone"
    property real diameter: 36
    property string label
    property var tap: null
    implicitWidth: diameter
    implicitHeight: diameter
    focusPolicy: Qt.NoFocus
    onClicked: if (typeof button.tap === "function") button.tap()
    Accessible.name: label
    background: Rectangle {
        radius: width / 2
        color: button.tap ? (button.down ? Qt.darker(button.fill, 1.15) : button.fill)
                             : Qt.rgba(button.fill.r, button.fill.g, button.fill.b, 0.3)
    }
    contentItem: Item {
        CallIcon { anchors.centerIn: parent; name: button.glyph; size: button.diameter * 0.5 }
    }
}
