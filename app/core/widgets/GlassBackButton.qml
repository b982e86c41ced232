import QtQuick
import Kivo.Widgets
import QtQuick.Controls
import Kivo.Theme
import Kivo.L10n

// The round back button: glass or plain by the liquid-glass look. Pressing runs `onPress`
// when given, else pops the current page of the StackView it is in (when it can).
Item {
    id: root
    property var onPress: null
    width: 44
    height: 44

    // The StackView whose page holds this button, if any.
    function enclosingStack() {
        for (let item = root; item; item = item.parent) {
            if (item.StackView.view)
                return item.StackView.view
        }
        return null
    }

    Loader {
        anchors.fill: parent
        sourceComponent: KivoGlass.useLiquidGlass ? glassFace : plainFace
    }
    Component {
        id: glassFace
        LiquidPanel { circle: true; radius: 22; shadow: true; amount: 0; strength: 1 }
    }
    Component {
        id: plainFace
        PlainPanel { circle: true; radius: 22; shadow: true }
    }

    AbstractButton {
        id: button
        anchors.fill: parent
        padding: 0
        // The button itself is what a screen reader finds: without its own name it reads empty.
        Accessible.name: ToolTip.text
        contentItem: Item {
            KivoIcon {
                anchors.centerIn: parent
                name: "back-chevron"
                size: 30
                color: KivoTheme.onSurface
                // Back points to the start side: right in a right-to-left layout.
                transform: Scale { origin.x: 15; xScale: root.LayoutMirroring.enabled ? -1 : 1 }
            }
        }
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.tr("Back") }
        onClicked: {
            if (root.onPress)
                root.onPress()
            else {
                const stack = root.enclosingStack()
                if (stack && stack.depth > 1)
                    stack.pop()
            }
        }
    }
}
