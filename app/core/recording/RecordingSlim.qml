import QtQuick
import Kivo.Recording
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The one-line player: play button (left out when bare), the lanes and the time left; the
// engine's error under it. A long press or a right click opens the recording sheet, unless bare.
Column {
    id: slim
    required property RecordingPlayerModel player
    property bool bare: false
    readonly property var tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)
    signal sheetAsked()
    spacing: 4

    Item {
        width: parent.width
        height: slim.bare ? 22 : 40

        MouseArea {
            anchors.fill: parent
            enabled: !slim.bare && slim.player.ready
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onPressAndHold: slim.sheetAsked()
            onClicked: mouse => { if (mouse.button === Qt.RightButton) slim.sheetAsked() }
        }
        Rectangle {
            id: play
            objectName: "slimPlay"
            visible: !slim.bare
            x: LayoutMirroring.enabled ? parent.width - width : 0
            width: slim.bare ? 0 : 40
            height: 40
            radius: 20
            color: slim.tint.fill
            activeFocusOnTab: visible
            Accessible.role: Accessible.Button
            Accessible.name: { L10n.language; return L10n.tr(slim.player.playing ? "Pause" : "Play") }
            Keys.onSpacePressed: slim.player.togglePlay()
            ActivitySpinner { anchors.centerIn: parent; visible: slim.player.loading; radius: 8; color: slim.tint.foreground }
            SvgArt {
                anchors.centerIn: parent
                visible: !slim.player.loading
                width: 24
                height: 24
                source: "qrc:/qt/qml/Kivo/Recording/icons/" + (slim.player.playing ? "pause" : "play") + ".svg"
                color: slim.tint.foreground
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: slim.player.togglePlay()
            }
        }
        RecordingLanes {
            player: slim.player
            holdAsks: !slim.bare
            onHeld: slim.sheetAsked()
            x: slim.bare ? (LayoutMirroring.enabled ? left.width + 8 : 0) : (LayoutMirroring.enabled ? left.width + 8 : play.width + 12)
            width: parent.width - left.width - 8 - (slim.bare ? 0 : play.width + 12)
            height: parent.height
        }
        KivoText {
            id: left
            objectName: "slimLeft"
            anchors.verticalCenter: parent.verticalCenter
            x: LayoutMirroring.enabled ? 0 : parent.width - width
            width: 38
            horizontalAlignment: LayoutMirroring.enabled ? Text.AlignLeft : Text.AlignRight
            text: slim.player.remainingText
            font: KivoTheme.labelSmall.font
            color: KivoTheme.onSurfaceVariant
        }
    }
    Row {
        width: parent.width
        visible: !slim.bare && slim.player.error !== ""
        spacing: 8
        KivoText {
            width: Math.min(implicitWidth, parent.width - retry.width - parent.spacing)
            anchors.verticalCenter: parent.verticalCenter
            text: slim.player.error
            font: KivoTheme.bodySmall.font
            color: KivoTheme.error
            wrapMode: Text.Wrap
        }
        SettingsButton {
            id: retry
            objectName: "slimRetry"
            anchors.verticalCenter: parent.verticalCenter
            label: { L10n.language; return L10n.tr("Try again") }
            tap: () => slim.player.togglePlay()
        }
    }
}
