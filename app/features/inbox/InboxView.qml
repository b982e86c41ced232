import QtQuick
import Kivo.Inbox
import Kivo.L10n
import Kivo.Navigation
import Kivo.Theme
import Kivo.Widgets

// The Inbox section: its header (the title, the section's actions and the segments Chats,
// Voicemail and, with a feedback box, Feedback) over the list of the shown kind. Narrower than
// 560 px, the selected chat slides in over the whole Inbox from the end edge; wider, the chat
// list shows it beside the conversations. `headerActions` is the shell's actions row, which
// the slot gives.
Item {
    id: view
    property Component headerActions: null
    property real topInset: 0
    readonly property alias model: inbox
    readonly property alias pane: pane
    // A chat is on show: it says itself, above its messages, when the server cannot be reached;
    // the section's notice would only lie over its message field.
    readonly property bool ownTroubleNotice: pane.open && (pane.coversAt(view.width) || inbox.segment === 0)

    function refresh() { inbox.refresh() }

    InboxModel { id: inbox }
    ChatPaneModel { id: pane }

    SectionScroll {
        anchors.fill: parent
        section: inbox.segment

        GlassSection {
            anchors.fill: parent
            topInset: view.topInset
            header: Component {
                Column {
                    width: view.width
                    PanelHeader {
                        width: parent.width
                        title: "Inbox"
                        actions: view.headerActions
                    }
                    GlassSegmented {
                        objectName: "inboxSegments"
                        x: 16
                        width: parent.width - 32
                        labels: inbox.labels
                        badges: inbox.badges
                        selected: inbox.segment
                        onPicked: index => inbox.select(index)
                    }
                    Item { width: 1; height: 8 }
                }
            }
            body: Component {
                Loader {
                    objectName: "inboxBody"
                    sourceComponent: inbox.segment === 0 ? chatList : inbox.segment === 1 ? voicemailList : feedbackList
                    Component {
                        id: chatList
                        ChatListView {
                            objectName: "chatListView"
                            topPadding: FloatingHeader.height + 8
                            bottomPadding: FloatingNav.clearance + 56
                        }
                    }
                    Component {
                        id: voicemailList
                        VoicemailView {
                            objectName: "voicemailList"
                            topPadding: FloatingHeader.height + 8
                            bottomPadding: FloatingNav.clearance + 8
                        }
                    }
                    Component {
                        id: feedbackList
                        FeedbackListView {
                            objectName: "feedbackList"
                            topPadding: FloatingHeader.height + 8
                            bottomPadding: FloatingNav.clearance + 8
                        }
                    }
                }
            }
        }
    }

    // The narrow form's chat, over the list it was chosen from; it slides out toward the end
    // edge with the chat still drawn, and lets clicks through to the list at once.
    Item {
        id: paneArea
        objectName: "chatPane"
        anchors.fill: parent
        clip: true
        visible: pane.coversAt(view.width) && pane.keptId !== ""
        Rectangle {
            id: paneBody
            width: paneArea.width
            height: paneArea.height
            color: KivoTheme.surface
            enabled: pane.open
            x: pane.open ? 0 : L10n.rightToLeft ? -width : width
            Behavior on x { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
            // The list and the Inbox's header lie beneath: a press or a hover in the open chat,
            // on its empty part too, reaches none of them.
            PressFloor {}
            // Only while the pane covers the list: where the split view shows the chat, a second
            // screen of it here would mark it read and page it on its own.
            Repeater {
                model: pane.keptId !== "" && pane.coversAt(view.width) ? [pane.keptId] : []
                ChatScreen {
                    required property string modelData
                    objectName: "paneChat"
                    width: paneBody.width
                    height: paneBody.height
                    conversationId: modelData
                    // The window's menu strip ends 6 px below the narrow layout's title strip,
                    // over the middle of a narrow window: the header's picture stays below it.
                    topInset: 8
                    Component.onCompleted: onClose = () => pane.close()
                }
            }
        }
    }
}
