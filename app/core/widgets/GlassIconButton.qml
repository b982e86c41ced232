import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// A round icon button of glass headers and the search bar: a 44-wide circle of glass (a
// plain disc with the glass look off) holding one glyph in the text colour.
Item {
    id: root
    property string icon
    property real iconSize: 22
    property string tooltip       // English; shown translated
    signal tapped()
    width: 44
    height: 44
    implicitWidth: 44
    implicitHeight: 44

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
        objectName: "glassIconButton"
        readonly property string tooltipText: ToolTip.text
        anchors.fill: parent
        padding: 0
        Accessible.name: ToolTip.text
        contentItem: Item {
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: KivoTheme.onSurface
                opacity: button.pressed ? 0.1 : button.hovered ? 0.05 : 0
            }
            KivoIcon {
                anchors.centerIn: parent
                name: root.icon
                size: root.iconSize
                color: KivoTheme.onSurface
            }
        }
        ToolTip.visible: hovered && root.tooltip !== ""
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.tr(root.tooltip) }
        onClicked: root.tapped()
    }
}
