import QtQuick
import QtQuick.Controls
import Kivo.Settings
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The add-device sheet: a one-time code as a QR code of its provisioning link and as text,
// with its countdown; it closes by itself when a new device signs in.
Column {
    id: content
    objectName: "addDeviceSheet"
    property var sheet
    property alias knownIds: code.knownIds
    width: parent ? parent.width : 360
    spacing: 12
    topPadding: 8
    bottomPadding: 24

    AddDeviceModel {
        id: code
        onSignedIn: name => { if (content.sheet) content.sheet.finish(name) }
    }

    KivoText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: "Add a device"
        font: KivoTheme.titleLarge.font
        color: KivoTheme.onSurface
    }
    KivoText {
        width: parent.width - 32
        x: 16
        horizontalAlignment: Text.AlignHCenter
        text: "On the new device, open Kivo and scan this code, or type it in."
        font: KivoTheme.bodyMedium.font
        color: KivoTheme.onSurfaceVariant
        wrapMode: Text.Wrap
    }

    // The error, without a retry here.
    Column {
        visible: code.phase === "error"
        width: parent.width
        spacing: 8
        KivoIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "exclamation"; size: 40; color: KivoTheme.error }
        KivoText {
            objectName: "addDeviceError"
            width: parent.width - 32
            x: 16
            horizontalAlignment: Text.AlignHCenter
            text: code.error
            wrapMode: Text.Wrap
            color: KivoTheme.onSurface
        }
    }
    Item {
        visible: code.phase === "loading"
        width: parent.width
        height: 260
        ActivitySpinner { anchors.centerIn: parent }
    }
    Column {
        visible: code.phase === "expired"
        width: parent.width
        spacing: 12
        KivoText {
            objectName: "codeExpired"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "This code has expired."
            color: KivoTheme.onSurface
        }
        SettingsButton {
            objectName: "newCode"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "New code"
            tap: () => code.fetch()
        }
    }
    Column {
        visible: code.phase === "code"
        width: parent.width
        spacing: 10
        Rectangle {
            objectName: "qrCode"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 220
            height: 220
            radius: 22
            color: "white"
            QrCode {
                anchors.fill: parent
                anchors.margins: 14
                text: code.link
            }
        }
        KivoText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            objectName: "codeServer"
            text: code.address
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
        }
        TextEdit {
            objectName: "codeText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            text: code.code
            font.family: KivoTheme.titleLarge.font.family
            font.pixelSize: KivoTheme.titleLarge.font.pixelSize
            font.weight: Font.DemiBold
            font.letterSpacing: 1.5
            color: KivoTheme.onSurface
            Accessible.name: text
        }
        SettingsButton {
            objectName: "copyCode"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Copy code"
            tap: () => {
                code.copyCode()
                KivoKit.showToast(content, L10n.tr("Code copied."), {})
            }
        }
        KivoText {
            objectName: "expires"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: code.expires
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
        }
    }
}
