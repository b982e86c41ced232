import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Kivo.Shell
import Kivo.Theme
import Kivo.L10n

// The recording capsule on a lightly tinted box in the sidebar; a click opens the full player.
T.AbstractButton {
    id: player
    objectName: "sidebarPlayer"
    implicitHeight: 56
    padding: 8
    hoverEnabled: true
    readonly property color tint: KivoTheme.primary

    Rectangle {
        z: -1
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(player.tint.r, player.tint.g, player.tint.b, player.hovered ? 0.14 : 0.09)
    }
    RecordingCapsule {
        anchors.fill: parent
        anchors.margins: player.padding
    }

    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: { L10n.language; return L10n.tr("Now playing") }
}
