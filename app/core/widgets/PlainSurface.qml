import QtQuick
import Kivo.Widgets
import Qt5Compat.GraphicalEffects

// A flat surface of the plain look: a fill, a thin outline and an optional soft shadow
// (black at 14 %, 6 below, blur 20), with its content on top.
Item {
    id: root
    property real radius: 0
    property color fill: "white"
    property color outline: "transparent"
    property real outlineWidth: 0.5
    property bool shadow: true
    property color shadowColor: "#24000000"
    default property alias content: body.data

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    RectangularGlow {
        visible: root.shadow
        y: 6
        width: root.width
        height: root.height
        glowRadius: 10
        spread: 0
        color: root.shadowColor
        cornerRadius: Math.min(root.radius, root.width / 2, root.height / 2) + glowRadius
    }
    Rectangle {
        anchors.fill: parent
        radius: Math.min(root.radius, width / 2, height / 2)
        color: root.fill
        border.width: root.outline.a > 0 ? root.outlineWidth : 0
        border.color: root.outline
        antialiasing: true
    }
    Item {
        id: body
        anchors.fill: parent
    }
}
