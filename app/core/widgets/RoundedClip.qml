pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Widgets
import Qt5Compat.GraphicalEffects

// Clips its content to a rounded rectangle (hover tints of a group's first and last rows
// keep the group's corners).
Item {
    id: root
    property real radius: 0
    default property alias content: body.data
    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    Item {
        id: body
        anchors.fill: parent
        layer.enabled: root.radius > 0 && root.width > 0 && root.height > 0
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: root.width
                height: root.height
                radius: root.radius
            }
        }
    }
}
