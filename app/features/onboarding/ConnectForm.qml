pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Onboarding
import Kivo.Theme
import Kivo.L10n

// The form of the connect screen: heading, intro, the two ways of signing in, the fields,
// the error line and the buttons. Everything it does goes through the model.
Column {
    id: form
    objectName: "connectForm"
    required property ConnectModel model
    readonly property bool persian: model.language === "fa"
    readonly property bool codeMode: model.mode === ConnectModel.Code
    // The height without the error box: whoever places the form places it by this, so an error
    // that appears pushes only what lies below it down and nothing above it moves.
    readonly property real restingHeight: implicitHeight - (errorBox.visible ? errorBox.height + spacing : 0)
    spacing: 14

    KivoText {
        width: form.width
        text: "Connect Kivo Phone"
        color: KivoTheme.onSurface
        wrapMode: Text.WordWrap
        font.family: KivoTheme.headingFamily
        font.pixelSize: 30 * KivoTheme.textScale
        font.weight: Font.Bold
        font.letterSpacing: form.persian ? 0 : -0.3
        Accessible.role: Accessible.Heading
    }
    KivoText {
        objectName: "intro"
        width: form.width
        text: form.model.intro
        color: KivoTheme.onSurfaceVariant
        wrapMode: Text.WordWrap
        lineHeight: form.persian ? 0.95 : 1.2
        font.family: KivoTheme.bodyFamily
        font.pixelSize: 15 * KivoTheme.textScale
    }
    Item { width: 1; height: 4 }
    ConnectModeTabs {
        width: form.width
        model: form.model
    }
    Item { width: 1; height: 2 }

    ConnectField {
        objectName: "serverField"
        width: form.width
        label: "Kivo server"
        hint: "kivo.example.com"
        value: form.model.server
        leftToRight: true
        urlKeyboard: true
        editable: !form.model.busy
        onEdited: text => form.model.server = text
        onAccepted: form.model.submit()
    }
    ConnectField {
        objectName: "codeField"
        visible: form.codeMode
        width: form.width
        label: "Connection code"
        hint: "123456"
        value: form.model.code
        leftToRight: true
        capitals: true
        letterSpacing: 1.6
        editable: !form.model.busy
        onEdited: text => form.model.editCode(text)
        onAccepted: form.model.submit()
    }
    ConnectField {
        objectName: "usernameField"
        visible: !form.codeMode
        width: form.width
        label: "Username"
        value: form.model.username
        plainWords: true
        editable: !form.model.busy
        onEdited: text => form.model.username = text
    }
    ConnectField {
        objectName: "passwordField"
        visible: !form.codeMode
        width: form.width
        label: "Password"
        value: form.model.password
        secret: !form.model.passwordShown
        editable: !form.model.busy
        onEdited: text => form.model.password = text
        onAccepted: form.model.submit()
        trailing: EyeButton {
            shown: form.model.passwordShown
            onToggled: form.model.passwordShown = !form.model.passwordShown
        }
    }

    Rectangle {
        id: errorBox
        objectName: "errorBox"
        visible: form.model.error !== ""
        width: form.width
        height: errorText.implicitHeight + 24 + (form.model.canRetry ? 38 : 0)
        radius: 12
        color: Qt.rgba(1, 0.27, 0.23, 0.14)
        border.width: 1
        border.color: Qt.rgba(1, 0.27, 0.23, 0.38)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: errorText.displayText
        KivoText {
            id: errorText
            x: 14
            y: 12
            width: parent.width - 28
            text: form.model.error
            color: "#FF8A80"
            wrapMode: Text.WordWrap
            font.family: KivoTheme.bodyFamily
            font.pixelSize: 14 * KivoTheme.textScale
        }
        // The saved sign-in could not be opened (a locked keyring): open it again once the
        // cause is gone, rather than signing in as another device.
        ConnectTextButton {
            objectName: "retryButton"
            visible: form.model.canRetry
            x: LayoutMirroring.enabled ? parent.width - width - 2 : 2
            y: errorText.y + errorText.height + 4
            label: "Try again"
            enabled: !form.model.busy
            onClicked: form.model.retry()
        }
    }

    Item { width: 1; height: 2 }
    ConnectButton {
        objectName: "submitButton"
        width: form.width
        label: form.model.submitLabel
        fill: form.model.tintFill(KivoTheme.primary, KivoTheme.dark)
        busy: form.model.busy
        onClicked: form.model.submit()
    }
    PasteLinkButton {
        objectName: "pasteLinkButton"
        visible: form.codeMode
        anchors.horizontalCenter: parent.horizontalCenter
        enabled: !form.model.busy
        onClicked: form.model.pasteLink()
    }
}
