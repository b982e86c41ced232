import QtQuick
import Kivo.Widgets

// What the glass controls bend and blur: put the window's content that lies under the glass
// in here. It renders into a mipmapped layer that every lens samples, and registers itself
// as KivoGlass.backdrop. Glass controls must not be inside it.
Item {
    id: root
    layer.enabled: KivoGlass.backdropLayered
    layer.mipmap: true
    layer.smooth: true
    Component.onCompleted: KivoGlass.backdrop = root
    Component.onDestruction: if (KivoGlass.backdrop === root) KivoGlass.backdrop = null
}
