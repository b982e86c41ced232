import QtQuick
import Kivo.Calls
import Kivo.CallScreen
import Kivo.Navigation
import Kivo.History
import Kivo.Recording
import Kivo.Inbox
import Kivo.Shell
import Kivo.Settings
import Kivo.Directory
import Kivo.Widgets

// The shell's slots filled with the views built so far; the rest keep their stand-ins.
ShellSlots {
    // The dialling header ends in the header actions like every section (the Me button in a
    // narrow window).
    phonePanel: Component {
        PhonePanel {
            callView: Component { MobileCallScreen {} }
            headerActions: Component { HeaderActions {} }
        }
    }
    // The Calls header ends in the shell's actions, the section's filter button among them.
    recents: Component {
        RecentsView {
            id: recentsView
            headerActions: Component {
                HeaderActions {
                    refreshable: true
                    onRefreshRequested: Navigation.reloadSection(AppSection.Recents)
                    RecentsFilterButton { recents: recentsView.model }
                }
            }
        }
    }
    callerPane: Component { CallerPane {} }
    callerPages: Component { CallerPages {} }
    // The Inbox's header ends in the shell's actions, "New chat" and its filter button among them.
    inbox: Component {
        InboxView {
            id: inboxView
            headerActions: Component {
                HeaderActions {
                    refreshable: true
                    onRefreshRequested: inboxView.refresh()
                    HeaderIconButton {
                        objectName: "newChatButton"
                        visible: inboxView.model.newChatShown
                        glyph: "compose"
                        tip: "New chat"
                        onClicked: inboxView.model.newChat()
                    }
                    InboxFilterButton { inbox: inboxView.model }
                }
            }
        }
    }
    // The Contacts header's capsule holds Refresh and the filter button.
    contacts: Component {
        DirectoryView {
            id: directoryView
            headerActions: Component {
                HeaderActions {
                    refreshable: true
                    onRefreshRequested: Navigation.reloadSection(AppSection.Contacts)
                    DirectoryFilterButton { directory: directoryView.model }
                }
            }
        }
    }
    continueCall: Component { ContinueCallBanner {} }
    // The settings' Voicemail page holds the greetings of the user's mailboxes.
    settings: Component { SettingsView { voicemailSection: Component { VoicemailGreetingsSection {} } } }
    continueCallCapsule: Component { ContinueCallCapsule {} }

    // The full player of the recording the engine holds, from the shell's "now playing".
    property RecordingSheet recordingSheet: RecordingSheet {}
    function showRecordingPlayer(context) { return recordingSheet.showOpenRecording(context) }

    // The user's status, from the account chip and the Me button.
    property Component statusSheet: Component { StatusSheet {} }
    function showStatusSheet(context) { return KivoKit.showGlassSheet(context, statusSheet) }
}
