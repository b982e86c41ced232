import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The caller as the pane and the page show them for now: the avatar, the name, the number
// when a name is shown, a call button and a back button.
Item {
    id: card
    property string name
    property string number
    property bool named: false
    property real topInset: 0
    signal callRequested()
    signal closeRequested()

    Rectangle {
        anchors.fill: parent
        color: KivoTheme.surface
    }
    Column {
        y: card.topInset + 56
        width: parent.width
        spacing: 10
        PersonAvatar {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 72
            name: card.name
            number: card.number
        }
        Text {
            objectName: "callerName"
            width: parent.width - 32
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: { L10n.language; return L10n.localDigits(card.name) }
            font: KivoTheme.titleLarge.font
            color: KivoTheme.onSurface
            elide: Text.ElideRight
        }
        Text {
            width: parent.width - 32
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            visible: card.named
            textFormat: Text.PlainText
            text: { L10n.language; return L10n.localDigits(card.number) }
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurfaceVariant
            elide: Text.ElideRight
        }
        CallBackButton {
            anchors.horizontalCenter: parent.horizontalCenter
            objectName: "callerCall"
            tooltip: "Call"
            glyphColor: "#34C759"
            onTapped: card.callRequested()
        }
    }
    GlassBackButton {
        id: back
        objectName: "callerClose"
        anchors.left: parent.left
        anchors.leftMargin: 12
        y: card.topInset + 8
    }
    Component.onCompleted: back.onPress = function () { card.closeRequested() }
}
