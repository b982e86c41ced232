import QtQuick
import Kivo.Widgets
import Qt5Compat.GraphicalEffects
import Kivo.Theme

// The plain form of a panel: the same content over a flat translucent fill.
Item {
    id: root
    property real radius: 0
    property bool circle: false
    property color tint: "transparent"
    property bool shadow: false
    property real strength: 1
    default property alias content: body.data

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    readonly property color base: KivoTheme.dark ? Qt.rgba(0.11, 0.11, 0.12, 0.94) : Qt.rgba(1, 1, 1, 0.94)

    RectangularGlow {
        visible: root.shadow
        y: 6
        width: root.width
        height: root.height
        glowRadius: 10
        spread: 0
        color: "#24000000"
        cornerRadius: (root.circle ? Math.min(width, height) / 2 : root.radius) + glowRadius
    }

    Rectangle {
        anchors.fill: parent
        radius: root.circle ? Math.min(width, height) / 2 : root.radius
        color: root.tint.a > 0 ? Qt.tint(root.base, Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.22 * root.tint.a)) : root.base
        border.width: 0.5
        border.color: KivoTheme.outlineVariant
        opacity: root.strength
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
