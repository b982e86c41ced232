import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n
import Kivo.Recents

// A call's recording inside its caller page entry: play or pause, how far it has played, and
// the time left. It drives the one recording engine; pressing the bar seeks.
Item {
    id: player
    required property var record
    required property string title
    height: 36

    RecordingPlayerModel {
        id: model
        call: player.record
        title: player.title
        slim: true
    }

    Rectangle {
        id: toggle
        objectName: "recordingToggle"
        width: 32; height: 32; radius: 16
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        color: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, 0.14)
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: { L10n.language; return L10n.tr(model.playing ? "Pause" : "Play") }
        Keys.onSpacePressed: model.togglePlay()
        SvgArt {
            anchors.centerIn: parent
            width: 14; height: 14
            source: "qrc:/qt/qml/Kivo/Recents/icons/" + (model.playing ? "entry-pause" : "entry-play") + ".svg"
            color: KivoTheme.primary
        }
        TapHandler { onTapped: model.togglePlay() }
    }
    Item {
        id: track
        anchors.left: toggle.right
        anchors.leftMargin: 10
        anchors.right: remaining.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        height: 20
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width; height: 4; radius: 2
            color: KivoTheme.progressTrack
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            x: player.LayoutMirroring.enabled ? parent.width - width : 0
            width: parent.width * model.progress; height: 4; radius: 2
            color: KivoTheme.primary
        }
        TapHandler {
            enabled: model.ready
            onTapped: point => {
                const f = point.position.x / track.width
                model.drag(player.LayoutMirroring.enabled ? 1 - f : f)
                model.release()
            }
        }
    }
    Text {
        id: remaining
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: model.error !== "" ? model.error : L10n.localDigits(model.remainingText)
        width: Math.min(implicitWidth, player.width / 2)
        elide: Text.ElideRight
        font.family: KivoTheme.bodySmall.font.family
        font.pixelSize: 12
        color: model.error !== "" ? KivoTheme.error : KivoTheme.onSurfaceVariant
    }
}
