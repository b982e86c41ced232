import QtQuick
import QtQuick.Controls
import Kivo.Inbox
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The SMS sheet of a new conversation: the channel to send from (named, or chosen among
// several), the number and "Write SMS". A number that cannot be texted is refused with a line
// saying why; the sheet finishes with {channel, number}.
Column {
    id: content
    objectName: "smsStart"
    property var sheet: null
    required property ChatStarter starter
    property string channel: starter.presetChannel !== "" ? starter.presetChannel
                           : starter.channels.length > 0 ? starter.channels[0].id : ""
    property string problem: ""
    width: parent ? parent.width : 380
    padding: 16
    spacing: 10

    function submit() {
        if (number.text.trim() === "")
            return
        content.problem = content.starter.smsProblem(number.text)
        if (content.problem === "" && content.sheet)
            content.sheet.finish({ channel: content.channel, number: number.text.trim() })
    }

    KivoText {
        width: content.width - 2 * content.padding
        text: "New SMS"
        font: KivoTheme.titleMedium.font
        color: KivoTheme.onSurface
    }

    Row {
        visible: content.starter.channels.length === 1
        width: content.width - 2 * content.padding
        spacing: 6
        KivoText {
            text: "From"
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurfaceVariant
        }
        Text {
            text: content.starter.channels.length > 0 ? content.starter.channels[0].name : ""
            textFormat: Text.PlainText
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurface
        }
    }

    KivoText {
        width: content.width - 2 * content.padding
        visible: content.starter.channels.length > 1
        text: "Send from"
        font: KivoTheme.bodySmall.font
        color: KivoTheme.onSurfaceVariant
    }
    Repeater {
        model: content.starter.channels.length > 1 ? content.starter.channels : []
        Item {
            id: line
            required property var modelData
            objectName: "smsChannel-" + modelData.id
            width: content.width - 2 * content.padding
            height: 44
            Accessible.role: Accessible.RadioButton
            Accessible.name: modelData.name
            Accessible.checked: content.channel === modelData.id
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: hover.hovered ? Qt.alpha(KivoTheme.palette.text, 0.05) : "transparent"
            }
            HoverHandler { id: hover }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: content.channel = line.modelData.id }
            KivoIcon {
                id: sim
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "sim-card"
                size: 20
                color: KivoTheme.onSurfaceVariant
            }
            Text {
                anchors.left: sim.right
                anchors.leftMargin: 12
                anchors.right: mark.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: line.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: KivoTheme.bodyLarge.font
                color: KivoTheme.onSurface
                horizontalAlignment: Text.AlignLeft
            }
            KivoIcon {
                id: mark
                visible: content.channel === line.modelData.id
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                name: "check"
                size: 18
                color: KivoTheme.primary
            }
        }
    }

    KivoText {
        width: content.width - 2 * content.padding
        text: "Phone number"
        font: KivoTheme.bodySmall.font
        color: KivoTheme.onSurfaceVariant
    }
    Rectangle {
        width: content.width - 2 * content.padding
        height: 44
        radius: 12
        color: KivoTheme.surfaceContainerHigh
        TextField {
            id: number
            objectName: "smsNumber"
            anchors.fill: parent
            leftPadding: 12
            rightPadding: 12
            background: null
            focus: true
            Accessible.name: L10n.tr("Phone number")
            placeholderText: "09121234567"
            placeholderTextColor: KivoTheme.onSurfaceVariant
            // A number reads left to right in either language.
            LayoutMirroring.enabled: false
            horizontalAlignment: Text.AlignLeft
            inputMethodHints: Qt.ImhDialableCharactersOnly
            font: KivoTheme.bodyLarge.font
            color: KivoTheme.onSurface
            onTextChanged: content.problem = ""
            onAccepted: content.submit()
            Component.onCompleted: forceActiveFocus()
        }
    }
    KivoText {
        objectName: "smsProblem"
        visible: content.problem !== ""
        width: content.width - 2 * content.padding
        text: content.problem
        wrapMode: Text.Wrap
        font: KivoTheme.bodySmall.font
        color: KivoTheme.error
    }
    SheetButton {
        objectName: "writeSms"
        width: content.width - 2 * content.padding
        label: "Write SMS"
        onClicked: content.submit()
    }
}
