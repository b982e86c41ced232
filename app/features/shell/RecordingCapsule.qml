import QtQuick
import QtQuick.Shapes
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// "Now playing": the recording that plays on after its full player closed, with how far it
// has got, what is left, play or pause, and stop. A tap on the capsule itself is its host's.
Item {
    id: capsule
    objectName: "recordingCapsule"
    readonly property var tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)

    PlaybackModel { id: playback }

    visible: playback.loaded
    implicitHeight: 40
    implicitWidth: 240

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: 10

        Item {
            id: dial
            width: 30
            height: 30
            anchors.verticalCenter: parent.verticalCenter
            Shape {
                anchors.fill: parent
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    fillColor: "transparent"
                    strokeColor: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.12)
                    strokeWidth: 2.2
                    PathAngleArc { centerX: 15; centerY: 15; radiusX: 13.9; radiusY: 13.9; startAngle: 0; sweepAngle: 360 }
                }
                ShapePath {
                    fillColor: "transparent"
                    strokeColor: capsule.tint.fill
                    strokeWidth: 2.2
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: 15; centerY: 15; radiusX: 13.9; radiusY: 13.9
                        startAngle: -90
                        sweepAngle: 360 * playback.progress * (capsule.LayoutMirroring.enabled ? -1 : 1)
                    }
                }
            }
            PersonAvatar {
                anchors.centerIn: parent
                size: 23
                name: playback.title
                number: playback.number
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - dial.width - playButton.width - stopButton.width - 3 * row.spacing
            KivoText {
                objectName: "capsuleTitle"
                width: parent.width
                text: playback.title
                font.pixelSize: KivoTheme.scaled(14)
                font.weight: Font.DemiBold
                color: KivoTheme.onSurface
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Row {
                spacing: 4
                ShellIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "sound-wave"
                    size: 13
                    color: capsule.tint.fill
                }
                KivoText {
                    objectName: "capsuleRemaining"
                    anchors.verticalCenter: parent.verticalCenter
                    // Kept left to right inside Persian text.
                    text: "\u2066-" + L10n.formatDuration(playback.remaining) + "\u2069"
                    font.pixelSize: KivoTheme.scaled(12)
                    color: capsule.tint.fill
                    maximumLineCount: 1
                }
            }
        }

        CapsuleButton {
            id: playButton
            objectName: "capsulePlay"
            anchors.verticalCenter: parent.verticalCenter
            glyph: playback.playing ? "pause" : "play"
            tip: playback.playing ? "Pause" : "Play"
            fill: capsule.tint.fill
            glyphColour: capsule.tint.foreground
            onClicked: playback.toggle()
        }
        CapsuleButton {
            id: stopButton
            objectName: "capsuleStop"
            anchors.verticalCenter: parent.verticalCenter
            glyph: "close"
            tip: "Stop"
            fill: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.10)
            glyphColour: KivoTheme.onSurface
            onClicked: playback.stop()
        }
    }
}
