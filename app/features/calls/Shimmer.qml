import QtQuick
import Qt5Compat.GraphicalEffects
import Kivo.Widgets

// Its content, with a bright band sweeping over it from left to right while `active`; the
// band lies only where the content paints. The software renderer runs no mask: no band there.
Item {
    id: shimmer
    property bool active: false
    property color color: "white"
    property real t: 0
    default property alias content: holder.data
    readonly property real p: 2.4 * t - 0.7

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        id: band
        anchors.fill: parent
        visible: false
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: Math.max(0, Math.min(1, shimmer.p - 0.25)); color: Qt.rgba(shimmer.color.r, shimmer.color.g, shimmer.color.b, 0) }
            GradientStop { position: Math.max(0, Math.min(1, shimmer.p)); color: Qt.rgba(shimmer.color.r, shimmer.color.g, shimmer.color.b, 0.95) }
            GradientStop { position: Math.max(0, Math.min(1, shimmer.p + 0.25)); color: Qt.rgba(shimmer.color.r, shimmer.color.g, shimmer.color.b, 0) }
        }
    }
    OpacityMask {
        anchors.fill: parent
        visible: shimmer.active && !KivoKit.softwareRenderer
        source: band
        maskSource: holder
    }
    NumberAnimation {
        target: shimmer
        property: "t"
        from: 0
        to: 1
        duration: 1600
        loops: Animation.Infinite
        running: shimmer.active && shimmer.visible && !KivoKit.softwareRenderer
    }
}
