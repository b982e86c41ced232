import QtQuick
import QtQuick.Controls
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The room story's play controls: where playback stands, 15 s back, play or pause, 15 s on,
// and the rate ("1×", "1.5×", "2×") while the part is open, else the length.
Item {
    id: controls
    property bool playing: false
    property bool loading: false
    property real position: 0
    property real length: 0
    property string rateText: ""
    signal playPause()
    signal skip(real delta)
    signal rate()

    readonly property bool rtl: LayoutMirroring.enabled
    implicitHeight: 56
    function duration(ms) { L10n.language; return L10n.formatDuration(Math.max(0, ms) / 1000) }

    Text {
        objectName: "storyPosition"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 64
        textFormat: Text.PlainText
        text: controls.duration(controls.position)
        horizontalAlignment: Text.AlignLeft
        font.family: KivoTheme.labelMedium.font.family
        font.pixelSize: KivoTheme.scaled(KivoTheme.labelMedium.size)
        color: KivoTheme.onSurfaceVariant
    }
    Row {
        anchors.centerIn: parent
        spacing: 8
        SkipButton {
            objectName: "storyBack"
            glyph: controls.rtl ? "forward-15" : "back-15"
            tooltip: "Back 15 seconds"
            onClicked: controls.skip(-15000)
        }
        AbstractButton {
            id: play
            objectName: "storyPlay"
            width: 52
            height: 52
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: { L10n.language; return L10n.tr(controls.playing ? "Pause" : "Play") }
            onClicked: controls.playPause()
            background: Rectangle {
                radius: 26
                color: KivoTheme.onSurface
                opacity: play.pressed ? 0.8 : 1
            }
            contentItem: Item {
                ActivitySpinner {
                    anchors.centerIn: parent
                    visible: controls.loading
                    radius: 10
                    color: KivoTheme.surface
                }
                SvgArt {
                    anchors.centerIn: parent
                    visible: !controls.loading
                    width: 24
                    height: 24
                    source: "qrc:/qt/qml/Kivo/History/icons/" + (controls.playing ? "story-pause" : "story-play") + ".svg"
                    color: KivoTheme.surface
                }
            }
        }
        SkipButton {
            objectName: "storyForward"
            glyph: controls.rtl ? "back-15" : "forward-15"
            tooltip: "Forward 15 seconds"
            onClicked: controls.skip(15000)
        }
    }
    Item {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 64
        height: 44
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: controls.rateText === ""
            textFormat: Text.PlainText
            text: controls.duration(controls.length)
            font.family: KivoTheme.labelMedium.font.family
            font.pixelSize: KivoTheme.scaled(KivoTheme.labelMedium.size)
            color: KivoTheme.onSurfaceVariant
        }
        AbstractButton {
            id: rateButton
            objectName: "storyRate"
            visible: controls.rateText !== ""
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(44, rateLabel.implicitWidth + 16)
            height: 32
            Accessible.name: controls.rateText
            onClicked: controls.rate()
            background: Rectangle {
                radius: 16
                color: rateButton.hovered ? Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.08) : "transparent"
            }
            contentItem: Text {
                id: rateLabel
                textFormat: Text.PlainText
                text: controls.rateText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.family: KivoTheme.labelLarge.font.family
                font.pixelSize: KivoTheme.scaled(14)
                font.weight: Font.DemiBold
                color: KivoTheme.onSurface
            }
        }
    }

    component SkipButton: AbstractButton {
        id: skip
        property string glyph
        property string tooltip
        width: 40
        height: 40
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: ToolTip.text
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.tr(skip.tooltip) }
        background: Rectangle {
            radius: 20
            color: skip.hovered ? Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.08) : "transparent"
        }
        contentItem: Item {
            SvgArt {
                anchors.centerIn: parent
                width: 24
                height: 24
                source: "qrc:/qt/qml/Kivo/History/icons/" + skip.glyph + ".svg"
                color: KivoTheme.onSurface
            }
        }
    }
}
