import QtQuick
import Kivo.Widgets
import Kivo.Theme

// The "+N" of a face cluster that stands in for the faces it has no room for.
Item {
    id: root
    property int count: 0
    property real diameter: 40
    width: diameter
    height: diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.14)
    }
    Text {
        id: label
        objectName: "moreText"
        anchors.centerIn: parent
        readonly property real room: root.diameter * (1 - 2 * 0.12)
        // Digits stay ASCII in both languages.
        text: KitRules.moreText(root.count)
        textFormat: Text.PlainText
        font.family: KivoTheme.latinFamily
        font.weight: Font.Bold
        font.pixelSize: Math.max(1, root.diameter * 0.42) // fits its box: the count fills the bubble
        color: KivoTheme.onSurface
        scale: implicitWidth > room ? room / implicitWidth : 1
    }
}
