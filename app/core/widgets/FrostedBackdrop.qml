import QtQuick
import Kivo.Widgets

// What lies behind the plain sheet, blurred (sigma 24) and deepened by a colour matrix,
// inside a rounded rectangle. Without a backdrop it draws nothing.
Item {
    id: root
    property real radius: 0
    property Item backdrop: KivoGlass.backdrop

    property point origin: Qt.point(0, 0)
    function track() {
        if (!backdrop)
            return
        const p = root.mapToItem(backdrop, 0, 0)
        if (p.x !== origin.x || p.y !== origin.y)
            origin = p
    }
    Connections {
        target: root.Window.window
        function onAfterAnimating() { root.track() }
    }

    // The backdrop's own layer is what is sampled (a second texture of it would fight the
    // layer the glass uses); it is kept rendered while this view is shown.
    Component.onCompleted: {
        KivoGlass.holdBackdrop()
        track()
    }
    Component.onDestruction: KivoGlass.releaseBackdrop()

    readonly property bool layered: backdrop !== null && backdrop.layer.enabled
    // Made anew whenever the layer comes back (an effect that outlives its layer reads black).
    Loader {
        anchors.fill: parent
        active: root.layered
        sourceComponent: effectComponent
    }
    Component {
        id: effectComponent
        ShaderEffect {
            property variant source: root.backdrop
            property size backdropSize: Qt.size(root.backdrop ? root.backdrop.width : 1, root.backdrop ? root.backdrop.height : 1)
            property point origin: root.origin
            property size itemSize: Qt.size(width, height)
            property real radius: root.radius
            property real sigma: 24
            property vector4d rowRed: Qt.vector4d(1.36, -0.32, -0.04, 0)
            property vector4d rowGreen: Qt.vector4d(-0.11, 1.18, -0.04, 0)
            property vector4d rowBlue: Qt.vector4d(-0.11, -0.32, 1.46, 0)
            fragmentShader: "qrc:/shaders/frosted_backdrop.frag.qsb"
        }
    }
}
