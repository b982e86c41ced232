import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme

// Gives the window's one shared tooltip (every `ToolTip.text` of a control shows in it) the
// kit's look: a small rounded surface in the theme's colours with a soft shadow, plain text.
// Put it once in the window (the root view holds it).
Item {
    id: root
    visible: false

    Component {
        id: face
        PlainSurface {
            radius: 8
            fill: KivoTheme.surfaceContainerHigh
            outline: KivoTheme.outlineVariant
            shadowColor: Qt.rgba(0, 0, 0, 0.18)
        }
    }
    Component {
        id: label
        Text {
            required property ToolTip tip
            text: tip.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurface
        }
    }

    Component.onCompleted: {
        const tip = root.ToolTip.toolTip
        tip.background = face.createObject(tip)
        tip.contentItem = label.createObject(tip, { tip: tip })
        tip.padding = 8
        tip.leftPadding = 10
        tip.rightPadding = 10
        tip.margins = 8
    }
}
