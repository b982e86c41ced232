import QtQuick
import Kivo.Calls
import Kivo.CallScreen
import Kivo.Navigation
import Kivo.Recents
import Kivo.Shell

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
    continueCall: Component { ContinueCallBanner {} }
    continueCallCapsule: Component { ContinueCallCapsule {} }
}
