import QtQuick
import Kivo.Widgets

// What the glass controls bend and blur: put the window's content that lies under the glass
// in here. It draws as any item does; the region of it behind the shown lenses
// (KivoGlass.backdropRegion) is drawn once more, at half the resolution each way, into the
// texture the lenses sample, and blurred once into a smaller one that frosted lenses read. It
// registers itself as KivoGlass.backdrop. Glass controls must not be inside it.
Item {
    id: root
    default property alias content: body.data
    // What tells a lens that this backdrop hands over a region (a fixed mark, so that a lens's
    // bindings never wait on the textures that its own placing brings).
    readonly property bool regionalBackdrop: true
    // For the lenses: the textures of the region (null while nothing samples it), the region in
    // this item's coordinates, and whether the region is drawn at all.
    readonly property Item glassTexture: sharp.item
    readonly property Item frostTexture: frost.item ? frost.item.texture : null
    readonly property rect region: KivoGlass.backdropRegion
    readonly property bool sampling: KivoGlass.backdropLayered && region.width > 0 && region.height > 0
        && sharp.item !== null && frost.item !== null

    Item {
        id: body
        anchors.fill: parent
    }

    // Made only while something samples the region: left in the scene, they would cost frames
    // of the plain look too.
    readonly property bool wanted: KivoGlass.backdropLayered && region.width > 0 && region.height > 0
    Loader {
        id: sharp
        active: root.wanted
        sourceComponent: ShaderEffectSource {
            visible: false
            sourceItem: body
            sourceRect: root.region
            textureSize: Qt.size(Math.max(1, Math.ceil(root.region.width * 0.5)), Math.max(1, Math.ceil(root.region.height * 0.5)))
            // The plain sheet's wide blur reads coarser levels; the lenses' blur does without.
            mipmap: KivoGlass.backdropHeld
            smooth: true
        }
    }
    Loader {
        id: frost
        active: root.wanted && sharp.item !== null
        sourceComponent: Item {
            readonly property alias texture: frostSource
            // Drawn only into the texture (hideSource), never on the screen.
            ShaderEffect {
                id: blurPass
                width: root.region.width
                height: root.region.height
                property variant source: sharp.item
                property size texel: Qt.size(2 / Math.max(1, root.region.width), 2 / Math.max(1, root.region.height))
                fragmentShader: "qrc:/shaders/glass_frost.frag.qsb"
            }
            ShaderEffectSource {
                id: frostSource
                visible: false
                hideSource: true
                sourceItem: blurPass
                textureSize: Qt.size(Math.max(1, Math.ceil(root.region.width * 0.25)), Math.max(1, Math.ceil(root.region.height * 0.25)))
                smooth: true
            }
        }
    }

    Component.onCompleted: KivoGlass.backdrop = root
    Component.onDestruction: if (KivoGlass.backdrop === root) KivoGlass.backdrop = null
}
