import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// One answer of the glass alert: a stadium tinted with the text colour, its label centred.
T.AbstractButton {
    id: button
    property color labelColor: KivoTheme.onSurface
    property int weight: 500
    implicitHeight: 36
    implicitWidth: 120
    hoverEnabled: true
    padding: 0
    leftPadding: 12
    rightPadding: 12

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b,
                       0.10 + (button.down ? 0.10 : button.hovered ? 0.05 : 0))
    }
    // The label draws from the top of its own box: held in the middle of the button's height.
    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        KivoText {
            id: label
            objectName: "label"
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: KivoTheme.type(button.weight, button.labelColor, 14, 1.2).font
            color: button.labelColor
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    Accessible.name: L10n.tr(text)
}
