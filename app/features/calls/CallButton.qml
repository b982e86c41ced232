import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Kivo.L10n
import Kivo.Widgets

// A round filled button for call actions (held-call rows, the banner): raised while it has an
// action, flat and faded without one.
AbstractButton {
    id: button
    property string glyph: "phone"
    property color color: "#34c759"
    property var tap: null
    property string tooltip // English
    property real diameter: 56

    width: diameter
    height: diameter
    enabled: typeof tap === "function"
    focusPolicy: Qt.NoFocus
    onClicked: if (enabled) tap()
    ToolTip.visible: hovered && tooltip !== ""
    ToolTip.delay: 600
    ToolTip.text: { L10n.language; return L10n.tr(tooltip) }
    Accessible.name: ToolTip.text

    background: Item {
        RectangularGlow {
            visible: button.enabled
            anchors.fill: parent
            anchors.topMargin: 2
            glowRadius: 4
            cornerRadius: width / 2 + glowRadius
            color: Qt.rgba(button.color.r, button.color.g, button.color.b, 0.5)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.enabled ? button.color : Qt.rgba(button.color.r, button.color.g, button.color.b, 0.3)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "white"
            opacity: button.down ? 0.2 : button.hovered && button.enabled ? 0.08 : 0
        }
    }
    contentItem: Item {
        SvgArt {
            anchors.centerIn: parent
            width: 0.42 * button.diameter
            height: width
            color: "white"
            source: "qrc:/qt/qml/Kivo/Calls/icons/" + button.glyph + ".svg"
        }
    }
}
