import QtQuick
import Kivo.Calls
import Kivo.CallScreen
import Kivo.Shell

// The shell's slots filled with the views built so far; the rest keep their stand-ins.
ShellSlots {
    phonePanel: Component { PhonePanel { callView: Component { MobileCallScreen {} } } }
    continueCall: Component { ContinueCallBanner {} }
    continueCallCapsule: Component { ContinueCallCapsule {} }
}
