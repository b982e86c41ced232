import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Qt5Compat.GraphicalEffects

// The glass form of a panel: its content over a lens, with an optional shadow. Callers
// choose between this and PlainPanel with KivoGlass.useLiquidGlass.
Item {
    id: root
    property real radius: 0
    property bool circle: false
    property color tint: "transparent"
    property real amount: 0
    property real blur: -1          // below 0: none asked for
    property bool shadow: false
    property real strength: 1
    // What the lens bends and whether it is dark: the window's and the theme's, unless the
    // panel lies on a surface of its own (null: it bends nothing and only fills).
    property Item backdrop: KivoGlass.backdrop
    property bool dark: KivoTheme.dark
    default property alias content: body.data

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    RectangularGlow {
        visible: root.shadow
        x: 0
        y: 6
        width: root.width
        height: root.height
        glowRadius: 10
        spread: 0
        color: "#24000000"
        cornerRadius: (root.circle ? Math.min(width, height) / 2 : root.radius) + glowRadius
    }

    KivoLens {
        anchors.fill: parent
        panel: true
        radius: root.radius
        circle: root.circle
        amount: root.amount
        blur: root.blur
        tint: root.tint
        strength: root.strength
        backdrop: root.backdrop
        dark: root.dark
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
