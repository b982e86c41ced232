import QtQuick
import Kivo.Theme

// Stands in until its screen is built.
Rectangle {
    objectName: "connectScreen"
    color: KivoTheme.surface
    Text {
        anchors.centerIn: parent
        text: "Kivo"
        color: KivoTheme.onSurface
        font.pixelSize: 28
    }
}
