import QtQuick
import Kivo.Widgets
import Kivo.Theme

// The app's loading indicator: the brand star turning once every two seconds while its
// accent dot drifts out and back. Under reduced motion, the still mark.
Item {
    id: root
    property real size: 40
    width: size
    height: size
    Accessible.role: Accessible.Graphic
    Accessible.name: "Kivo"

    Loader {
        active: KivoKit.reducedMotion
        sourceComponent: KivoMark { size: root.size }
    }

    Loader {
        active: !KivoKit.reducedMotion
        anchors.fill: parent
        sourceComponent: Item {
            id: star
            property real t: 0
            readonly property var pose: KivoKit.animatedMarkPose(t, root.size)
            NumberAnimation on t {
                from: 0
                to: 1
                duration: 2000
                loops: Animation.Infinite
            }
            SvgArt {
                anchors.fill: parent
                source: "qrc:/qt/qml/Kivo/Widgets/brand/kivo-star-full.svg"
                color: KivoTheme.dark ? "white" : "#1A1C4A"
                rotation: star.pose.rotation
            }
            Rectangle {
                width: star.pose.dotDiameter
                height: width
                radius: width / 2
                color: "#FF9F0A"
                x: root.size / 2 + star.pose.dotX - width / 2
                y: root.size / 2 + star.pose.dotY - height / 2
            }
        }
    }
}
