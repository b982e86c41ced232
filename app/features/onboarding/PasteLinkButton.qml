import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// "Paste connection link": reads a connection link from the clipboard and connects with it.
AbstractButton {
    id: button
    height: 40
    leftPadding: 12
    rightPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    focusPolicy: Qt.NoFocus
    Accessible.name: { L10n.language; return L10n.tr("Paste connection link") }
    background: Rectangle {
        radius: 12
        color: button.hovered && button.enabled ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
    }
    contentItem: Row {
        spacing: 8
        opacity: button.enabled ? 1 : 0.45
        SvgArt {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            color: KivoTheme.textButton
            source: "qrc:/qt/qml/Kivo/Onboarding/icons/paste.svg"
        }
        KivoText {
            anchors.verticalCenter: parent.verticalCenter
            text: "Paste connection link"
            color: KivoTheme.textButton
            font.family: KivoTheme.bodyFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
}
