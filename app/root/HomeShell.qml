import QtQuick
import Kivo.Calls
import Kivo.Theme

// Stands in until the home shell is built: the phone panel fills the window.
Rectangle {
    objectName: "homeShell"
    color: KivoTheme.surface
    PhonePanel {
        anchors.fill: parent
    }
}
