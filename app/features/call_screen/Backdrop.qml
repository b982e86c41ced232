import QtQuick
import Qt5Compat.GraphicalEffects
import Kivo.Widgets
import Kivo.CallScreen

// What lies behind the call screen: black with the caller's picture blurred and drifting, the
// brand star while a call rings in with the Kivo look, grey and darkened while held; plain
// black or the animated look while a call rings in with those looks.
Item {
    id: backdrop
    property int kind: 0 // 0 layered, 1 black, 2 animated
    property string shader: ""
    property bool star: false
    property string name
    property string number
    property string username
    property int avatarVersion: 0
    property bool hasPhoto: false
    property bool held: false

    Rectangle { anchors.fill: parent; color: "black" }

    Item {
        id: layered
        anchors.fill: parent
        visible: backdrop.kind === 0
        property real grey: backdrop.held ? 1 : 0
        Behavior on grey { NumberAnimation { duration: 400 } }
        // The software renderer runs no shader; there the darkening below shows the hold alone.
        layer.enabled: grey > 0 && !KivoKit.softwareRenderer
        layer.effect: GreyEffect { amount: layered.grey }

        Item {
            id: photo
            visible: backdrop.hasPhoto
            readonly property real side: 1.25 * backdrop.width
            width: side
            height: side
            // There and back every 32 s, easing in and out at each end.
            readonly property real t: (1 - Math.cos(Math.PI * drift.seconds / 16)) / 2
            x: (backdrop.width - side) / 2 + (t - 0.5) * 40
            y: -0.4375 * backdrop.width + 30 * t
            scale: 1 + 0.06 * t
            opacity: 0.7
            // Its fastest: the drift across and down, and the edges as it grows.
            DecorativeClock {
                id: drift
                running: photo.visible
                pace: (50 + 0.03 * photo.side) * Math.PI / 32
            }
            // The blur is worked out once into a layer of its own; the drift only moves that
            // picture. The software renderer runs no blur: it scales a tiny copy up instead.
            Item {
                anchors.fill: parent
                layer.enabled: photo.visible && !KivoKit.softwareRenderer
                Item {
                    anchors.fill: parent
                    layer.enabled: photo.visible
                    layer.smooth: true
                    layer.textureSize: KivoKit.softwareRenderer ? Qt.size(24, 24) : Qt.size(0, 0)
                    layer.effect: KivoKit.softwareRenderer ? null : blur
                    PersonAvatar {
                        anchors.fill: parent
                        size: photo.side
                        name: backdrop.name
                        number: backdrop.number
                        username: backdrop.username
                        version: backdrop.avatarVersion
                    }
                }
            }
            Component {
                id: blur
                GaussianBlur { radius: 60; samples: 121; deviation: 60 }
            }
        }
        Loader {
            active: backdrop.star
            sourceComponent: starComponent
        }
        Component {
            id: starComponent
            LivingKivoStar {
            size: 0.8 * backdrop.width
            color: "white"
            opacity: 0.09
            still: KivoKit.reducedMotion
            x: (backdrop.width - width) / 2
            y: 0.58 * backdrop.height - height / 2
            }
        }
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: backdrop.held ? 0.5 : 0
            Behavior on opacity { NumberAnimation { duration: 400 } }
        }
    }

    Loader {
        anchors.fill: parent
        active: backdrop.kind === 2
        sourceComponent: Aurora { name: backdrop.name; shader: backdrop.shader }
    }
}
