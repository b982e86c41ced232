import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// A round action of the caller page's header: 50 across, glass or a card-coloured disc, an
// icon in the tint colour, its label only as tooltip and accessible name.
Item {
    id: action
    property string icon
    property string label          // English; shown translated
    signal tapped()
    width: 50
    height: 50
    readonly property real radius: 25

    Loader {
        anchors.fill: parent
        sourceComponent: KivoGlass.useLiquidGlass ? glassFace : plainFace
    }
    Component {
        id: glassFace
        LiquidPanel { circle: true; radius: 25; shadow: true; amount: 0; strength: 1 }
    }
    Component {
        id: plainFace
        Rectangle { radius: 25; color: KivoTheme.palette.groupedCell }
    }
    AbstractButton {
        id: button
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
            SvgArt {
                anchors.centerIn: parent
                width: 22; height: 22
                source: action.icon
                color: KivoTheme.primary
            }
        }
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.tr(action.label) }
        onClicked: action.tapped()
    }
}
