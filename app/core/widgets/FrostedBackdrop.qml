import QtQuick
import Kivo.Widgets

// What lies behind a plain surface, blurred and, for the plain sheet, deepened by a colour
// matrix, inside a rounded rectangle. Without a backdrop it draws nothing.
Item {
    id: root
    property real radius: 0
    property real sigma: 24
    // The plain sheet's colour matrix; off, the blurred backdrop keeps its colours.
    property bool deepened: true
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
            property real sigma: root.sigma
            property vector4d rowRed: root.deepened ? Qt.vector4d(1.36, -0.32, -0.04, 0) : Qt.vector4d(1, 0, 0, 0)
            property vector4d rowGreen: root.deepened ? Qt.vector4d(-0.11, 1.18, -0.04, 0) : Qt.vector4d(0, 1, 0, 0)
            property vector4d rowBlue: root.deepened ? Qt.vector4d(-0.11, -0.32, 1.46, 0) : Qt.vector4d(0, 0, 1, 0)
            fragmentShader: "qrc:/shaders/frosted_backdrop.frag.qsb"
        }
    }
}
