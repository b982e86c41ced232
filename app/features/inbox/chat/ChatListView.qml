import QtQuick
import Kivo.Inbox
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The Inbox's chats: the conversations of the line filter with their loading, failed and empty
// states. From 560 px wide the selected conversation's chat stands beside the list; narrower,
// the Inbox slides it over the list (InboxView). `topPadding` and `bottomPadding` keep the rows
// clear of the floating header and bottom bar.
Item {
    id: view
    property real topPadding: 0
    property real bottomPadding: 0
    readonly property alias list: chats
    readonly property bool split: chats.splits(width)

    ChatListModel {
        id: chats
        onStartAsked: starter.begin()
        onFailed: message => KivoKit.showToast(view, message, { error: true })
    }

    ChatStartFlow {
        id: starter
        context: view
    }

    Item {
        id: listArea
        objectName: "chatListArea"
        anchors.left: parent.left
        width: view.split ? chats.listWidth(view.width) : view.width
        height: view.height

        AnimatedKivoMark {
            visible: chats.listState === ListState.Loading
            anchors.centerIn: parent
            size: 40
        }

        EmptyState {
            objectName: "chatListEmpty"
            visible: chats.listState !== ListState.Loading && chats.listState !== ListState.Rows
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 360)
            icon: chats.listState === ListState.Failed ? "globe" : chats.listState === ListState.NoMatch ? "filter" : "chat-bubble"
            title: chats.listState === ListState.Failed ? "Chat is not available"
                 : chats.listState === ListState.NoMatch ? "Nothing here yet" : "No chats yet"
            text: chats.listState === ListState.Failed ? "This server does not support chat yet."
                : chats.listState === ListState.NoMatch ? "No conversations match this filter." : "Start one with a colleague."
            button: chats.listState === ListState.Failed ? retryButton : chats.listState === ListState.Empty ? newChatButton : null
            Component {
                id: retryButton
                SettingsButton { label: "Try again"; tap: () => chats.retry() }
            }
            Component {
                id: newChatButton
                SettingsButton { objectName: "emptyNewChat"; label: "New chat"; tap: () => starter.begin() }
            }
        }

        PullToRefresh {
            visible: chats.listState === ListState.Rows
            anchors.fill: parent
            topPadding: view.topPadding
            refresh: () => new Promise(resolve => chats.reload(resolve))
            ListView {
                id: rows
                objectName: "chatRows"
                bottomMargin: view.bottomPadding
                model: chats.rows
                delegate: ChatRow {
                    required property var modelData
                    required property int index
                    x: 8
                    width: ListView.view.width - 16
                    entry: modelData
                    last: index === ListView.view.count - 1
                    onPicked: chats.select(modelData.id)
                    onMarkRead: chats.markRead(modelData.id)
                }
            }
        }
    }

    // The split view's chat, under the floating header; keyed by the conversation, so choosing
    // another one builds a fresh screen.
    Item {
        id: chatArea
        objectName: "chatSplitArea"
        visible: view.split
        anchors.left: listArea.right
        anchors.right: parent.right
        y: Math.max(0, view.topPadding - 8)
        height: view.height - y
        Rectangle {
            anchors.left: parent.left
            width: 1
            height: parent.height
            color: KivoTheme.outlineVariant
        }
        EmptyState {
            visible: chats.selectedId === ""
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 360)
            icon: "chat-bubble"
            title: "Choose a chat"
        }
        Repeater {
            model: view.split && chats.selectedId !== "" ? [chats.selectedId] : []
            ChatScreen {
                required property string modelData
                x: 1
                width: chatArea.width - 1
                height: chatArea.height
                conversationId: modelData
            }
        }
    }
}
