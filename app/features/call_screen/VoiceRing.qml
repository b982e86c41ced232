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
        property real t: 0
        anchors.centerIn: parent
        width: ring.size
        height: ring.size
        radius: width / 2
        visible: ring.pulsing
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.4 * (1 - t))
        border.width: 1.5
        scale: 1 + 0.35 * t
        NumberAnimation on t {
            running: ring.pulsing && !KivoKit.reducedMotion
            from: 0
            to: 1
            duration: 1800
            loops: Animation.Infinite
            easing.type: Easing.OutCubic
            onRunningChanged: if (!running) spread.t = 0
        }
    }
    Item {
        id: holder
        anchors.fill: parent
    }
}
