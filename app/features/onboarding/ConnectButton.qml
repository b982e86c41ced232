import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.L10n

// The submit button: the accent's fill, its label in the heading face. While busy it is
// drawn faded; the model ignores presses then.
AbstractButton {
    id: button
    property string label
    property bool busy: false
    property color fill: KivoTheme.primary
    height: 50
    focusPolicy: Qt.TabFocus
    opacity: busy ? 0.55 : 1
    Behavior on opacity { NumberAnimation { duration: 150 } }
    Accessible.name: { L10n.language; return L10n.tr(button.label) }

    background: Rectangle {
        radius: 14
        color: button.down && !button.busy ? Qt.darker(button.fill, 1.15)
             : button.hovered && !button.busy ? Qt.lighter(button.fill, 1.08) : button.fill
    }
    contentItem: Item {
        KivoText {
            anchors.centerIn: parent
            text: button.label
            color: "white"
            font.family: KivoTheme.headingFamily
            font.pixelSize: 16 * KivoTheme.textScale
            font.weight: Font.Bold
        }
    }
}
