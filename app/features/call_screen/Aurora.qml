import QtQuick
import QtQuick.Shapes
import Kivo.Widgets
import Kivo.CallScreen

// The animated background of a ringing call in the caller's colours: drawn by the look's
// shader, or by five drifting colour blobs until the shader has loaded or when it cannot be.
Item {
    id: aurora
    property string name
    property string shader: ""
    readonly property real seconds: ticker.seconds % 600

    AuroraModel { id: colours; name: aurora.name }

    // The light drifts slowly: the decorative clock's steps look smooth, and between them
    // the window only composes the finished layers below.
    DecorativeClock { id: ticker }

    // Soft light needs no full resolution: the shader draws half as wide and half as high
    // and is scaled up smoothly, which spares three quarters of its work on every frame.
    Item {
        id: shaded
        anchors.fill: parent
        visible: effect.ready
        layer.enabled: visible
        layer.smooth: true
        layer.textureSize: Qt.size(Math.ceil(width / 2), Math.ceil(height / 2))
        ShaderEffect {
            id: effect
            readonly property bool ready: aurora.shader !== "" && !KivoKit.softwareRenderer
                && status === ShaderEffect.Compiled
            anchors.fill: parent
            fragmentShader: aurora.shader
            property size size: Qt.size(width, height)
            property real time: aurora.seconds
            property vector3d second: colours.second
            property vector3d first: colours.first
            property vector3d turned: colours.turned
        }
    }

    Item {
        id: painted
        anchors.fill: parent
        visible: !effect.ready
        clip: true
        // The blobs are soft: drawn at a quarter of the size each way and scaled up.
        layer.enabled: visible
        layer.smooth: true
        layer.textureSize: Qt.size(Math.ceil(width / 4), Math.ceil(height / 4))
        Rectangle { anchors.fill: parent; color: "black" }
        Repeater {
            model: painted.visible ? colours.blobs : []
            Shape {
                id: blob
                required property var modelData
                required property int index
                readonly property real r0: modelData.radius * Math.max(painted.width, painted.height)
                readonly property var place: colours.place(index, aurora.seconds, painted.width, painted.height)
                width: 2 * r0
                height: 2 * r0
                x: place.x - r0
                y: place.y - r0
                scale: place.radius / r0
                ShapePath {
                    strokeColor: "transparent"
                    fillGradient: RadialGradient {
                        centerX: blob.r0; centerY: blob.r0; centerRadius: blob.r0
                        focalX: blob.r0; focalY: blob.r0
                        GradientStop { position: 0; color: Qt.rgba(blob.modelData.color.r, blob.modelData.color.g, blob.modelData.color.b, blob.modelData.alpha) }
                        GradientStop { position: 0.3; color: Qt.rgba(blob.modelData.color.r, blob.modelData.color.g, blob.modelData.color.b, blob.modelData.alpha * 0.55) }
                        GradientStop { position: 0.62; color: Qt.rgba(blob.modelData.color.r, blob.modelData.color.g, blob.modelData.color.b, blob.modelData.alpha * 0.18) }
                        GradientStop { position: 1; color: "transparent" }
                    }
                    PathAngleArc { centerX: blob.r0; centerY: blob.r0; radiusX: blob.r0; radiusY: blob.r0; startAngle: 0; sweepAngle: 360 }
                }
            }
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.30) }
                GradientStop { position: 0.4; color: Qt.rgba(0, 0, 0, 0.05) }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.50) }
            }
        }
    }
}
