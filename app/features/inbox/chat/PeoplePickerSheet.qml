import QtQuick
import Kivo.Inbox
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The people picker of a new chat (a glass sheet): the colleagues without a direct chat yet,
// each with a tick; "Start" shows once someone is ticked and finishes with the usernames, in
// the order they were ticked (several make a group).
Column {
    id: content
    objectName: "peoplePicker"
    property var sheet: null
    required property ChatStarter starter
    property var chosen: []
    width: parent ? parent.width : 380
    padding: 16
    spacing: 8

    Item {
        width: content.width - 2 * content.padding
        height: 40
        KivoText {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "New chat"
            font: KivoTheme.titleMedium.font
            color: KivoTheme.onSurface
        }
        SheetButton {
            objectName: "peopleStart"
            visible: content.chosen.length > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: "Start"
            onClicked: if (content.sheet) content.sheet.finish(content.chosen)
        }
    }

    Item {
        visible: content.starter.people.length === 0
        width: content.width - 2 * content.padding
        height: nobody.height + 24
        KivoText {
            id: nobody
            objectName: "nobodyToOffer"
            y: 12
            width: parent.width
            text: "You already have a chat with everyone."
            wrapMode: Text.Wrap
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
        }
    }

    ListView {
        id: people
        objectName: "peopleList"
        visible: count > 0
        width: content.width - 2 * content.padding
        // At most 70 % of the window, with the header above.
        height: Math.min(contentHeight, (content.Window.height > 0 ? content.Window.height * 0.7 : 480) - 72)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: content.starter.people
        delegate: Item {
            id: person
            required property var modelData
            readonly property bool ticked: content.chosen.indexOf(modelData.username) >= 0
            objectName: "person-" + modelData.username
            width: ListView.view.width
            height: 56
            Accessible.role: Accessible.CheckBox
            Accessible.name: modelData.name
            Accessible.checked: ticked
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: hover.hovered ? Qt.alpha(KivoTheme.palette.text, 0.05) : "transparent"
            }
            HoverHandler { id: hover }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: content.chosen = content.starter.toggled(content.chosen, person.modelData.username) }
            PersonAvatar {
                id: face
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                name: person.modelData.name
                username: person.modelData.username
                version: person.modelData.avatarVersion
            }
            Text {
                anchors.left: face.right
                anchors.leftMargin: 12
                anchors.right: tick.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: person.modelData.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: KivoTheme.bodyLarge.font
                color: KivoTheme.onSurface
                horizontalAlignment: Text.AlignLeft
            }
            Rectangle {
                id: tick
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                radius: 12
                color: person.ticked ? KivoTheme.primary : "transparent"
                border.width: person.ticked ? 0 : 1.5
                border.color: KivoTheme.outline
                KivoIcon {
                    visible: person.ticked
                    anchors.centerIn: parent
                    name: "check"
                    size: 16
                    color: KivoTheme.onPrimary
                }
            }
        }
    }
}
