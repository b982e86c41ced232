import QtQuick
import Kivo.Calls
import Kivo.CallScreen
import Kivo.Shell
import Kivo.Settings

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
    continueCall: Component { ContinueCallBanner {} }
    settings: Component { SettingsView {} }
    continueCallCapsule: Component { ContinueCallCapsule {} }
}
