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
            // Only while it shows: screens keep a hidden mark for their next load, and a running
            // animation has the window drawn at every frame, seen or not.
            NumberAnimation on t {
                objectName: "markTurn"
                from: 0
                to: 1
                duration: 2000
                loops: Animation.Infinite
                running: root.visible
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
