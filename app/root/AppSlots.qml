import QtQuick
import Kivo.Calls
import Kivo.Shell

// The shell's slots filled with the views built so far; the rest keep their stand-ins.
ShellSlots {
    phonePanel: Component { PhonePanel {} }
}
