import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// A text button of the connect screen: an optional icon and a label in the text-button colour.
AbstractButton {
    id: button
    property string label
    property url glyph
    height: 40
    leftPadding: 12
    rightPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    focusPolicy: Qt.TabFocus
    Accessible.name: { L10n.language; return L10n.tr(button.label) }
    background: Rectangle {
        radius: 12
        color: button.hovered && button.enabled ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
    }
    contentItem: Row {
        spacing: 8
        opacity: button.enabled ? 1 : 0.45
        SvgArt {
            visible: button.glyph.toString() !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            color: KivoTheme.textButton
            source: button.glyph
        }
        KivoText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            color: KivoTheme.textButton
            font.family: KivoTheme.bodyFamily
            font.pixelSize: 14 * KivoTheme.textScale
            font.weight: Font.DemiBold
        }
    }
}
