import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n
import Kivo.Inbox

// What covers the chat screen's list and composer while its search is open: a prompt before
// anything is typed, the brand mark while the server looks, "No messages found", or the found
// messages with the query marked in them. A tap on one goes to it in the conversation.
Rectangle {
    id: results
    required property ChatSearchModel search
    // Below the header.
    property real topInset: 84
    signal picked(real messageId)

    objectName: "chatSearchResults"
    color: KivoTheme.surface

    // It covers the conversation: a press on it reaches no bubble beneath.
    PressFloor {}

    // Centred in what the header leaves.
    Item {
        id: below
        y: results.topInset
        width: parent.width
        height: Math.max(0, parent.height - results.topInset)

        EmptyState {
            objectName: "chatSearchPrompt"
            visible: results.search.phase === ChatSearchModel.Prompt
            anchors.centerIn: parent
            width: parent.width
            icon: "search"
            title: "Search messages"
            text: "Or pick a day with the calendar."
        }
        AnimatedKivoMark {
            visible: results.search.phase === ChatSearchModel.Waiting
            anchors.centerIn: parent
            size: 32
        }
        EmptyState {
            objectName: "chatSearchNothing"
            visible: results.search.phase === ChatSearchModel.Nothing
            anchors.centerIn: parent
            width: parent.width
            icon: "search-off"
            title: "No messages found"
        }
    }

    ListView {
        id: list
        objectName: "chatSearchList"
        anchors.fill: parent
        visible: results.search.phase === ChatSearchModel.Found
        model: results.search
        topMargin: results.topInset + 8
        bottomMargin: 24
        clip: true
        delegate: Item {
            id: row
            required property int index
            required property real messageId
            required property string name
            required property string avatarUser
            required property real avatarVersion
            required property string when
            required property string body
            objectName: "chatSearchRow"
            x: 16
            width: list.width - 32
            height: content.height + 20

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: KivoTheme.onSurface
                opacity: tap.pressed ? 0.1 : hover.hovered ? 0.05 : 0
            }
            HoverHandler { id: hover }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; id: tap; onTapped: results.picked(row.messageId) }
            Accessible.role: Accessible.Button
            Accessible.name: row.name + ", " + row.body

            PersonAvatar {
                id: avatar
                anchors.left: parent.left
                anchors.leftMargin: 8
                y: 10
                size: 44
                name: row.name
                username: row.avatarUser
                version: row.avatarVersion
            }
            Column {
                id: content
                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 8
                y: 10
                spacing: 2
                Row {
                    width: parent.width
                    spacing: 8
                    Text {
                        objectName: "chatSearchName"
                        width: parent.width - when.width - parent.spacing
                        text: row.name
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.family: KivoTheme.bodyMedium.font.family
                        font.pixelSize: KivoTheme.bodyMedium.font.pixelSize
                        font.weight: Font.DemiBold
                        color: KivoTheme.onSurface
                        horizontalAlignment: Text.AlignLeft
                    }
                    Text {
                        id: when
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, 110)
                        text: row.when
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: KivoTheme.bodySmall.font
                        color: KivoTheme.onSurfaceVariant
                    }
                }
                // Up to three lines of the message, the query marked in it.
                Item {
                    width: parent.width
                    height: Math.min(body.contentHeight, 3 * lines.height)
                    clip: true
                    TextEdit {
                        id: body
                        objectName: "chatSearchBody"
                        width: parent.width
                        text: row.body
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        // Taps go to the row.
                        enabled: false
                        wrapMode: TextEdit.Wrap
                        font: KivoTheme.bodyMedium.font
                        color: KivoTheme.onSurfaceVariant
                        horizontalAlignment: TextEdit.AlignLeft
                    }
                    ChatMarks {
                        document: body.textDocument
                        query: results.search.query
                        color: KivoTheme.onSurface
                    }
                    FontMetrics { id: lines; font: body.font }
                }
            }
            Rectangle {
                visible: row.index > 0
                anchors.left: parent.left
                anchors.leftMargin: 56
                anchors.right: parent.right
                height: 1
                color: KivoTheme.outlineVariant
            }
        }
    }
}
