import QtQuick
import Kivo.Widgets

// The six-armed star whose arms sway and turn slowly (a 630-second cycle). With `still`
// the star freezes in its pose; turning it off again continues from there. It moves on the
// decorative clock, so it rests with the window and under reduced motion too.
Item {
    id: root
    property real size: 240
    property color color: "white"
    property bool still: false
    width: size
    height: size

    LivingStarPainter {
        id: painter
        anchors.fill: parent
        color: root.color
        clock: (ticker.seconds % 630) / 630
    }

    DecorativeClock {
        id: ticker
        running: !root.still
        pace: painter.pace
    }
}
