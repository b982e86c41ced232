import QtQuick
import Kivo.Theme
import Kivo.Widgets

// A plain page with the turning brand mark while the saved session loads.
Rectangle {
    objectName: "loadingScreen"
    color: KivoTheme.surface
    AnimatedKivoMark {
        anchors.centerIn: parent
        size: 56
    }
}
