import QtQuick
import Kivo.L10n
import Kivo.Theme

// The orange count after a section's label in the sidebar; nothing for 0.
Rectangle {
    id: pill
    property int count: 0
    visible: count > 0
    implicitWidth: Math.max(20, label.implicitWidth + 12)
    implicitHeight: 20
    radius: height / 2
    color: "#FF9F0A"

    KivoText {
        id: label
        anchors.centerIn: parent
        text: String(pill.count)
        color: "#1A1C4A"
        font.pixelSize: KivoTheme.scaled(12)
        font.weight: Font.Bold
    }
}
