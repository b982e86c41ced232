import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen

// While a panel is open: one capsule with the caller's small picture and two lines; clicking
// it returns to the call's controls. The keypad shows the tones typed so far under it.
Column {
    id: header
    required property CallScreenModel model
    property bool glass: false
    spacing: 8

    AbstractButton {
        id: capsule
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(header.width, 360)
        height: 60
        focusPolicy: Qt.NoFocus
        onClicked: header.model.showPanel(CallScreenModel.Controls)
        ToolTip.visible: hovered
        ToolTip.text: { L10n.language; return L10n.tr("Back to call") }
        ToolTip.delay: 600
        hoverEnabled: true
        background: Item {
            LiquidPanel { anchors.fill: parent; radius: height / 2; visible: header.glass; backdrop: null; dark: true }
            Rectangle { anchors.fill: parent; radius: height / 2; visible: !header.glass; color: Qt.rgba(1, 1, 1, 0.12) }
        }
        contentItem: Row {
            spacing: 10
            leftPadding: 10
            rightPadding: 16
            HeldAvatar {
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                held: header.model.held
                name: header.model.name
                number: header.model.remoteNumber
                username: header.model.username
                version: header.model.avatarVersion
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: capsule.width - 76
                KivoText {
                    horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                    font.family: KivoTheme.bodyFamily
                    width: parent.width
                    text: header.model.compactTitle
                    color: "white"
                    font.pixelSize: KivoTheme.scaled(16)
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                SteadyText {
                    anchors.left: parent.left
                    text: header.model.compactSubtitle
                    color: "#C9CBE6"
                    pixelSize: KivoTheme.scaled(13)
                }
            }
        }
    }
    Item {
        visible: header.model.panel === CallScreenModel.Keypad
        width: header.width
        height: 64
        clip: true
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            horizontalAlignment: Text.AlignRight
            LayoutMirroring.enabled: false
            text: L10n.keypadPersian ? L10n.toPersianDigits(header.model.typedDigits) : L10n.localDigits(header.model.typedDigits)
            color: "white"
            font.family: KivoTheme.bodyFamily
            font.pixelSize: KivoTheme.scaled(34)
            font.letterSpacing: 2
            elide: Text.ElideLeft
        }
    }
}
