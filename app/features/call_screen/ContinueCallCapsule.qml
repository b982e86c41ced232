import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen

// The offer to take over a call that runs on another device: the party's face with a green
// phone mark, who and where and for how long, and the green "Continue here" button.
Item {
    id: capsule
    property ContinueCallModel model: ContinueCallModel {
        onFailed: text => KivoKit.showToast(capsule, text, { error: true })
    }
    property real endInset: 10
    implicitHeight: 52

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        width: parent.width - 10 - capsule.endInset
        spacing: 0
        Item {
            width: 32
            height: 32
            anchors.verticalCenter: parent.verticalCenter
            PersonAvatar { anchors.fill: parent; size: 32; name: capsule.model.name; number: capsule.model.number }
            Rectangle {
                width: 15
                height: 15
                radius: 7.5
                x: L10n.rightToLeft ? -2 : parent.width - width + 2
                y: parent.height - height + 2
                color: "#34C759"
                border.width: 1.5
                border.color: KivoTheme.surface
                CallIcon { anchors.centerIn: parent; name: "phone"; size: 9 }
            }
        }
        Item { width: 9; height: 1 }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32 - 9 - 8 - button.width
            KivoText {
                horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                font.family: KivoTheme.bodyFamily
                width: parent.width
                text: capsule.model.name
                color: KivoTheme.onSurface
                font.pixelSize: KivoTheme.scaled(14)
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            SteadyText {
                anchors.left: parent.left
                text: capsule.model.where + L10n.partsSeparator + capsule.model.elapsed
                color: KivoTheme.palette.secondaryText
                pixelSize: KivoTheme.scaled(12)
            }
        }
        Item { width: 8; height: 1 }
        AbstractButton {
            id: button
            objectName: "continueHere"
            anchors.verticalCenter: parent.verticalCenter
            height: 34
            // Only a move under way narrows the button, and only that animates: the label's
            // own width (the capsule learns its width after the label is first chosen) is
            // taken at once, so the label never stands wider than its button.
            width: label.implicitWidth + 28
            states: State {
                name: "moving"
                when: capsule.model.moving
                PropertyChanges { button.width: 34 + 28 - 14 }
            }
            // Back from a move the label is whole at once.
            transitions: Transition { to: "moving"; NumberAnimation { property: "width"; duration: 160 } }
            enabled: !capsule.model.moving
            focusPolicy: Qt.NoFocus
            onClicked: capsule.model.continueHere()
            Accessible.name: { L10n.language; return L10n.tr("Continue here") }
            background: Rectangle {
                radius: height / 2
                color: capsule.model.moving ? Qt.rgba(0.204, 0.78, 0.349, 0.5) : "#34C759"
                Behavior on color { ColorAnimation { duration: 160 } }
            }
            contentItem: Item {
                Text {
                    id: label
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    // The room the button leaves it, so a label that outgrows it shows as such.
                    width: Math.max(0, button.width - 28)
                    horizontalAlignment: Text.AlignHCenter
                    visible: !capsule.model.moving
                    text: { L10n.language; return capsule.model.buttonLabel(capsule.width) }
                    color: "white"
                    font.family: KivoTheme.bodyFamily
                    font.pixelSize: KivoTheme.scaled(14)
                    font.weight: Font.DemiBold
                }
                ActivitySpinner {
                    anchors.centerIn: parent
                    visible: capsule.model.moving
                    running: visible
                    radius: 7
                    color: "white"
                }
            }
        }
    }
}
