import QtQuick
import Kivo.Inbox
import Kivo.L10n
import Kivo.Navigation
import Kivo.Theme
import Kivo.Widgets

// The Inbox section: its header (the title, the section's actions and the segments Chats,
// Voicemail and, with a feedback box, Feedback) over the list of the shown kind.
// `headerActions` is the shell's actions row, which the slot gives; `chatList` is the chat
// segment's list (a Component), empty until the conversations have a view of their own.
Item {
    id: view
    property Component headerActions: null
    property Component chatList: Component { Item {} }
    property real topInset: 0
    readonly property alias model: inbox

    function refresh() { inbox.refresh() }

    InboxModel { id: inbox }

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
                    sourceComponent: inbox.segment === 0 ? view.chatList : inbox.segment === 1 ? voicemailList : feedbackList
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
}
