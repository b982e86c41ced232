import QtQuick
import Kivo.Widgets

// A 48-point picture in a 56-point square with two green rings spreading out from it, half a
// cycle apart, every 1600 ms.
Item {
    id: root
    property string name
    property string number
    width: 56
    height: 56

    // On the decorative clock, which also rests under reduced motion.
    readonly property real phase: (ringClock.seconds % 1.6) / 1.6
    DecorativeClock {
        id: ringClock
        running: root.visible
    }

    Repeater {
        model: 2
        Rectangle {
            required property int index
            readonly property real p: (root.phase + index * 0.5) % 1
            readonly property real r: 24 + 10 * (1 - (1 - p) * (1 - p))
            anchors.centerIn: parent
            width: 2 * r
            height: width
            radius: r
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(0.204, 0.78, 0.349, 0.7 * (1 - p))
        }
    }
    PersonAvatar {
        anchors.centerIn: parent
        size: 48
        name: root.name
        number: root.number
    }
}
