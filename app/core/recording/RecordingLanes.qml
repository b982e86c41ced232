import QtQuick
import Kivo.Recording
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The player's loudness lanes, scrubbed with the pointer: the time follows the pointer and the
// recording moves where it lets go. The full player adds its playhead and the time bubble.
Item {
    id: lanes
    required property RecordingPlayerModel player
    property bool playhead: false
    readonly property var tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property real headX: (rtl ? 1 - player.progress : player.progress) * width
    // A long press that has not moved asks for `held` (the slim player's sheet) instead of
    // scrubbing.
    property bool holdAsks: false
    signal held()

    objectName: "recordingLanes"
    Accessible.role: Accessible.Slider
    Accessible.name: player.shownText

    LanesPainter {
        anchors.fill: parent
        upperBars: lanes.player.upperBars
        lowerBars: lanes.player.lowerBars
        realBars: lanes.player.realBars
        fraction: lanes.player.progress
        chosen: lanes.player.channel
        upperColor: lanes.tint.fill
        lowerColor: "#30B0C7"
        textColor: KivoTheme.onSurface
        rightToLeft: lanes.rtl
    }
    Rectangle {
        visible: lanes.playhead
        x: lanes.headX - 1
        width: 2
        height: parent.height
        radius: 1
        color: KivoTheme.onSurface
    }
    Rectangle {
        objectName: "scrubBubble"
        visible: lanes.playhead && lanes.player.dragging
        width: 60
        height: 24
        radius: 12
        y: -30
        x: Math.max(0, Math.min(lanes.width - width, lanes.headX - width / 2))
        color: KivoTheme.onSurface
        KivoText {
            anchors.centerIn: parent
            text: lanes.player.shownText
            font.pixelSize: KivoTheme.scaled(12)
            font.weight: Font.Bold
            color: KivoTheme.surface
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: lanes.player.ready
        preventStealing: true
        cursorShape: Qt.PointingHandCursor
        function fraction(x) { return lanes.width > 0 ? (lanes.rtl ? lanes.width - x : x) / lanes.width : 0 }
        property real pressX: 0
        property bool moved: false
        onPressed: mouse => {
            pressX = mouse.x
            moved = false
            lanes.player.drag(fraction(mouse.x))
        }
        onPositionChanged: mouse => {
            moved = moved || Math.abs(mouse.x - pressX) >= Qt.styleHints.startDragDistance
            lanes.player.drag(fraction(mouse.x))
        }
        onPressAndHold: {
            if (!lanes.holdAsks || moved)
                return
            lanes.player.cancelDrag()
            lanes.held()
        }
        onReleased: lanes.player.release()
        onCanceled: lanes.player.release()
    }
}
