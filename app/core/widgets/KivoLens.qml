import QtQuick
import Kivo.Widgets
import Kivo.Theme

// A lens of glass: bends, magnifies and blurs the backdrop behind it, fills it with the
// glass colour and lights its rim. Its child is clipped to the lens's box.
Item {
    id: root
    property color tint: "transparent"
    property real radius: 0
    property bool circle: false
    property real amount: 0
    property real blur: -1          // below 0: none asked for
    property bool frosted: false
    property real strength: 1
    property real magnification: 1
    property bool clear: false
    property bool touch: false
    // A glass panel's lens: frosted when it has an amount or a blur (set by LiquidPanel).
    property bool panel: false
    // A fill of the caller's in place of the style's (the glass avatar darkens its lens so
    // that white initials stay readable); used while its alpha is above 0.
    property color ownFill: "transparent"
    readonly property color shownFill: ownFill.a > 0 ? ownFill : lensStyle.fill
    property Item backdrop: KivoGlass.backdrop
    // The theme's, unless the lens lies on a surface of its own (the call screen is dark).
    property bool dark: KivoTheme.dark
    // A GlassBackdrop hands over the texture of its region behind the lenses, which each lens
    // places itself in; any other backdrop is a layered item sampled whole (the tab bar's own
    // glass, for its loupe).
    readonly property bool regional: backdrop !== null && backdrop.regionalBackdrop === true
    readonly property bool layered: backdrop !== null && (regional ? backdrop.sampling : backdrop.layer.enabled)
    readonly property rect sourceRegion: !backdrop ? Qt.rect(0, 0, 1, 1)
        : regional ? backdrop.region : Qt.rect(0, 0, backdrop.width, backdrop.height)
    default property alias content: clipper.data

    readonly property alias style: lensStyle

    KivoLensStyle {
        id: lensStyle
        tint: root.tint
        radius: root.radius
        circle: root.circle
        amount: root.amount
        blur: root.blur
        frosted: root.frosted
        panel: root.panel
        strength: root.strength
        magnification: root.magnification
        clear: root.clear
        dark: root.dark
    }

    // Where the lens lies on the backdrop, followed every frame (scrolling, animations).
    property point origin: Qt.point(0, 0)
    readonly property bool placed: regional && visible && KivoGlass.backdropLayered && width > 0 && height > 0
    function track() {
        if (!backdrop)
            return
        const p = root.mapToItem(backdrop, 0, 0)
        if (p.x !== origin.x || p.y !== origin.y)
            origin = p
        if (placed)
            KivoGlass.placeLens(root, root.mapToItem(backdrop, 0, 0, width, height))
    }
    Connections {
        target: root.Window.window
        function onAfterAnimating() { root.track() }
    }
    Component.onCompleted: track()
    Component.onDestruction: KivoGlass.dropLens(root)
    onBackdropChanged: track()
    onWidthChanged: track()
    onHeightChanged: track()
    onPlacedChanged: {
        if (placed)
            track()
        else
            KivoGlass.dropLens(root)
    }

    // The touch response: a press swells the glass a little.
    scale: touch && press.pressed ? 1.04 : 1
    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutBack } }
    TapHandler { id: press; enabled: root.touch }

    // Made anew whenever the backdrop's layer comes back: an effect that outlives its layer
    // keeps the old texture and reads black from it.
    Loader {
        anchors.fill: parent
        active: root.layered
        visible: lensStyle.effectStrength > 0
        sourceComponent: effectComponent
    }
    Component {
        id: effectComponent
        ShaderEffect {
            property variant source: root.regional ? root.backdrop.glassTexture : root.backdrop
            property variant frost: root.regional && root.backdrop.frostTexture ? root.backdrop.frostTexture : source
            // The frost texture's blur: its own 5 texels of the half-size region, and a quarter
            // size drawing, some 10 window pixels in all.
            property real frostRadius: root.regional && root.backdrop.frostTexture ? 10 : 0
            property point regionOrigin: Qt.point(root.sourceRegion.x, root.sourceRegion.y)
            property size regionSize: Qt.size(Math.max(1, root.sourceRegion.width), Math.max(1, root.sourceRegion.height))
            property point lensOrigin: root.origin
            property size lensSize: Qt.size(width, height)
            property real radius: lensStyle.shapeRadius
            property vector4d fill: Qt.vector4d(root.shownFill.r, root.shownFill.g, root.shownFill.b, root.shownFill.a)
            property real blurRadius: lensStyle.blurRadius
            property real refractionIndex: lensStyle.refractionIndex
            property real refractionWidth: lensStyle.refractionWidth
            property real magnification: lensStyle.lensMagnification
            property real appearance: lensStyle.appearance
            property real lightAngle: lensStyle.lightAngle
            property real lightIntensity: lensStyle.lightIntensity
            property real lightOpposite: lensStyle.lightOppositeIntensity
            property real lightThickness: lensStyle.lightThickness
            property real lightSpread: lensStyle.lightSpread
            property real lightSharpness: lensStyle.lightSharpness
            property real strength: lensStyle.effectStrength
            fragmentShader: "qrc:/shaders/glass_lens.frag.qsb"
        }
    }

    // Without a layered backdrop there is nothing to bend: the glass colour alone.
    Rectangle {
        anchors.fill: parent
        visible: !root.layered
        radius: Math.min(lensStyle.shapeRadius, width / 2, height / 2)
        color: root.shownFill
        opacity: lensStyle.effectStrength
    }

    Item {
        id: clipper
        anchors.fill: parent
        clip: true
    }
}
