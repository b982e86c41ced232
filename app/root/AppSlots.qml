import QtQuick
import Kivo.Calls
import Kivo.CallScreen
import Kivo.Navigation
import Kivo.Recents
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
    recents: Component {
        RecentsView {
            headerActions: Component {
                HeaderActions {
                    refreshable: true
                    onRefreshRequested: Navigation.reloadSection(AppSection.Recents)
                }
            }
        }
    }
    callerPane: Component { CallerPane {} }
    callerPages: Component { CallerPages {} }
    // The Inbox's header ends in the shell's actions, its filter button among them.
    inbox: Component {
        InboxView {
            id: inboxView
            headerActions: Component {
                HeaderActions {
                    refreshable: true
                    onRefreshRequested: inboxView.refresh()
                    InboxFilterButton { inbox: inboxView.model }
                }
            }
        }
    }
    contacts: Component { DirectoryView { headerActions: Component { HeaderActions {} } } }
    continueCall: Component { ContinueCallBanner {} }
    settings: Component { SettingsView {} }
    continueCallCapsule: Component { ContinueCallCapsule {} }

    // The user's status, from the account chip and the Me button.
    property Component statusSheet: Component { StatusSheet {} }
    function showStatusSheet(context) { return KivoKit.showGlassSheet(context, statusSheet) }
}
