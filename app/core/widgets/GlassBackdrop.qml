import QtQuick
import Kivo.Widgets

// What the glass controls bend and blur: put the window's content that lies under the glass
// in here. It draws as any item does; the region of it behind the shown lenses
// (KivoGlass.backdropRegion) is drawn once more, at half the resolution each way, into the
// texture the lenses sample. It registers itself as KivoGlass.backdrop. Glass controls must
// not be inside it.
Item {
    id: root
    default property alias content: body.data
    // For the lenses: the texture of the region, the region in this item's coordinates, and
    // whether the texture is drawn at all.
    readonly property alias glassTexture: sampled
    readonly property rect region: KivoGlass.backdropRegion
    readonly property bool sampling: KivoGlass.backdropLayered && region.width > 0 && region.height > 0

    Item {
        id: body
        anchors.fill: parent
    }

    ShaderEffectSource {
        id: sampled
        visible: false
        sourceItem: root.sampling ? body : null
        sourceRect: root.region
        textureSize: Qt.size(Math.max(1, Math.ceil(root.region.width * 0.5)), Math.max(1, Math.ceil(root.region.height * 0.5)))
        // The plain sheet's wide blur reads coarser levels; the lenses' blur does without.
        mipmap: KivoGlass.backdropHeld
        smooth: true
    }

    Component.onCompleted: KivoGlass.backdrop = root
    Component.onDestruction: if (KivoGlass.backdrop === root) KivoGlass.backdrop = null
}
