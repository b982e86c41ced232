import QtQuick
import Kivo.Widgets

// The ring around the caller's picture: a disc that swells with the other side's voice, and a
// ring that spreads out while the call rings. Nothing of it is clipped to the picture.
Item {
    id: ring
    property real size: 128
    property bool pulsing: false
    property real level: 0
    default property alias avatar: holder.data

    width: size
    height: size

    Rectangle {
        anchors.centerIn: parent
        width: ring.size
        height: ring.size
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.10)
        border.color: Qt.rgba(1, 1, 1, 0.35)
        border.width: 1.5
        scale: 1.04 + 0.32 * Math.max(0, Math.min(1, ring.level))
        Behavior on scale { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
        opacity: ring.level > 0.03 ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }
    Rectangle {
        id: spread
        anchors.centerIn: parent
        width: ring.size
        height: ring.size
        radius: width / 2
        visible: ring.pulsing
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.4 * (1 - t))
        border.width: 1.5
        scale: 1 + 0.35 * t
        // Out every 1800 ms, slowing as it goes, on the decorative clock: the ring is motion
        // for the eye only, and every frame at the display's rate would cost a core.
        readonly property real cycle: (spreadClock.seconds % 1.8) / 1.8
        readonly property real t: spreadClock.ticking ? 1 - Math.pow(1 - cycle, 3) : 0
        DecorativeClock {
            id: spreadClock
            running: ring.pulsing
        }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
