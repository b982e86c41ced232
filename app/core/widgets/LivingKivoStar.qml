import QtQuick
import Kivo.Widgets

// The six-armed star whose arms sway and turn slowly (a 630-second cycle). With `still`
// the star freezes in its pose; turning it off again continues from there.
Item {
    id: root
    property real size: 240
    property color color: "white"
    property bool still: false
    property bool started: !still
    onStillChanged: if (!still) started = true
    width: size
    height: size

    LivingStarPainter {
        id: painter
        anchors.fill: parent
        color: root.color
    }

    NumberAnimation {
        target: painter
        property: "clock"
        from: 0
        to: 1
        duration: 630000
        loops: Animation.Infinite
        running: root.started
        paused: root.started && root.still
    }
}
