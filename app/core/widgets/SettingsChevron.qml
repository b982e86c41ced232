import QtQuick
import Kivo.Widgets
import Kivo.Theme

// The forward chevron at the end of a row that opens a page; it points left in
// right-to-left layouts.
Item {
    id: root
    implicitWidth: 8 + 17
    implicitHeight: 17
    width: implicitWidth
    height: implicitHeight
    KivoIcon {
        x: root.LayoutMirroring.enabled ? 0 : 8
        name: "chevron-forward"
        size: 17
        color: Qt.rgba(KivoTheme.onSurfaceVariant.r, KivoTheme.onSurfaceVariant.g, KivoTheme.onSurfaceVariant.b, 0.6)
        transform: Scale { origin.x: 8.5; xScale: root.LayoutMirroring.enabled ? -1 : 1 }
    }
}
