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

    // Made under this item, as the tooltip is no item itself (an item made under anything but
    // an item or a window is left outside the scene, and Qt warns); then let go of, so that the
    // tooltip takes them into its own item rather than leaving them under this hidden one.
    function adopt(item) {
        item.parent = null
        return item
    }
    Component.onCompleted: {
        const tip = root.ToolTip.toolTip
        tip.background = adopt(face.createObject(root))
        tip.contentItem = adopt(label.createObject(root, { tip: tip }))
        tip.padding = 8
        tip.leftPadding = 10
        tip.rightPadding = 10
        tip.margins = 8
    }
}
