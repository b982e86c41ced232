pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Widgets

// The platform-style activity indicator: eight rounded spokes that fade around the circle,
// turning in steps. `radius` is the circle's, as the kit's sizes give it.
Item {
    id: root
    property real radius: 10
    property color color: "gray"
    property bool running: visible
    width: radius * 2
    height: radius * 2
    implicitWidth: width
    implicitHeight: height

    property int step: 0
    Timer {
        interval: 100
        repeat: true
        running: root.running && !KivoKit.reducedMotion
        onTriggered: root.step = (root.step + 1) % 8
    }

    Repeater {
        model: 8
        Rectangle {
            id: spoke
            required property int index
            width: root.radius * 0.22
            height: root.radius * 0.56
            radius: width / 2
            x: root.radius - width / 2
            y: 0
            color: root.color
            opacity: 0.25 + 0.75 * (((spoke.index - root.step + 8) % 8) / 7)
            transform: Rotation {
                origin.x: spoke.width / 2
                origin.y: root.radius
                angle: spoke.index * 45
            }
        }
    }
}
