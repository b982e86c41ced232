pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Widgets
import Qt5Compat.GraphicalEffects

// Clips its content to a rounded rectangle (hover tints of a group's first and last rows
// keep the group's corners). The software renderer runs no mask: there the clip is square.
Item {
    id: root
    property real radius: 0
    default property alias content: body.data
    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    Item {
        id: body
        anchors.fill: parent
        readonly property bool rounded: root.radius > 0 && root.width > 0 && root.height > 0
        clip: rounded && KivoKit.softwareRenderer
        layer.enabled: rounded && !KivoKit.softwareRenderer
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: root.width
                height: root.height
                radius: root.radius
            }
        }
    }
}
