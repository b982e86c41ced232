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
    readonly property bool placed: backdrop !== null && visible && width > 0 && height > 0
    function track() {
        if (!backdrop)
            return
        const p = root.mapToItem(backdrop, 0, 0)
        if (p.x !== origin.x || p.y !== origin.y)
            origin = p
        // What it reads reaches past its box by twice its blur.
        if (placed)
            KivoGlass.placeLens(root, root.mapToItem(backdrop, -2 * sigma, -2 * sigma, width + 4 * sigma, height + 4 * sigma))
    }
    onWidthChanged: track()
    onHeightChanged: track()
    onPlacedChanged: {
        if (placed)
            track()
        else
            KivoGlass.dropLens(root)
    }
    Connections {
        target: root.Window.window
        function onAfterAnimating() { root.track() }
    }

    // The backdrop's texture of the region behind the glass is what is sampled, with this
    // view's box in the region; it is kept drawn, with its mipmaps, while this view is shown.
    Component.onCompleted: {
        KivoGlass.holdBackdrop()
        track()
    }
    Component.onDestruction: {
        KivoGlass.dropLens(root)
        KivoGlass.releaseBackdrop()
    }

    readonly property bool layered: backdrop !== null && backdrop.sampling === true
    // Made anew whenever the texture comes back (an effect that outlives its layer reads black).
    Loader {
        anchors.fill: parent
        active: root.layered
        sourceComponent: effectComponent
    }
    Component {
        id: effectComponent
        ShaderEffect {
            property variant source: root.backdrop.glassTexture
            property point regionOrigin: Qt.point(root.backdrop.region.x, root.backdrop.region.y)
            property size regionSize: Qt.size(Math.max(1, root.backdrop.region.width), Math.max(1, root.backdrop.region.height))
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
