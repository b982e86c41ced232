import QtQuick
import QtQuick.Controls
import Kivo.Shell
import Kivo.L10n
import Kivo.Theme

// When the user's presence ends: a pill in the presence's colour with a clock and the time.
Rectangle {
    id: pill
    property string text
    property color colour
    implicitWidth: content.implicitWidth + 14
    implicitHeight: 22
    radius: height / 2
    color: Qt.rgba(colour.r, colour.g, colour.b, 0.18)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        ShellIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "clock"
            size: 13
            color: pill.colour
        }
        KivoText {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            font.pixelSize: KivoTheme.scaled(12)
            font.weight: Font.DemiBold
            color: pill.colour
        }
    }

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: { L10n.language; return L10n.tr("Until") + " " + L10n.tr(pill.text) }
}
