import QtQuick
import Kivo.History
import Kivo.Theme
import Kivo.L10n

// The recording as a 22-high bar with its chapters' ticks and the position; dragging shows the
// place under the pointer before any audio moves; the release, or a tap, plays from there, or
// only moves the place of a recording that is open and paused.
Item {
    id: bar
    objectName: "chapterBar"
    property real fraction: 0
    property var ticks: []
    property color tint: KivoTheme.primary
    property ConversationModel model
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property color track: KivoTheme.outlineVariant
    property real dragged: -1

    height: 22
    function xOf(f) { return rtl ? width - f * width : f * width }
    function timeAt(x) { return bar.model.timeAt(x, width, rtl) }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 4
        radius: 2
        color: bar.track
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        x: bar.rtl ? bar.xOf(bar.fraction) : 0
        width: bar.fraction * bar.width
        height: 4
        radius: 2
        color: bar.tint
    }
    Repeater {
        model: bar.ticks
        Rectangle {
            required property real modelData
            x: bar.xOf(modelData) - 1
            anchors.verticalCenter: parent.verticalCenter
            width: 2
            height: 10
            color: Qt.rgba(bar.track.r, bar.track.g, bar.track.b, 1)
        }
    }
    Rectangle {
        x: bar.xOf(bar.fraction) - 6
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        radius: 6
        color: bar.tint
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: point => bar.model.release(bar.timeAt(point.position.x))
    }
    DragHandler {
        target: null
        yAxis.enabled: false
        onActiveChanged: {
            if (active) {
                bar.dragged = bar.timeAt(centroid.position.x)
                bar.model.scrub(bar.dragged)
            } else if (bar.dragged >= 0) {
                bar.model.release(bar.dragged)
                bar.dragged = -1
            }
        }
        onCentroidChanged: if (active) {
            bar.dragged = bar.timeAt(centroid.position.x)
            bar.model.scrub(bar.dragged)
        }
    }
}
