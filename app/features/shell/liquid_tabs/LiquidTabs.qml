import QtQuick
import Kivo.Theme
import Kivo.LiquidTabs

// The navigation bar's unfolded tab row with the liquid-glass look: the loupe tab bar. It lays
// out left to right, so in right-to-left text the items are handed to it reversed, and a pick
// is reported as the item's own index.
LoupeTabBar {
    id: liquid
    objectName: "liquidTabs"
    // GlassNavItem or {icon, activeIcon, label, badge}, in display order.
    property var items: []
    property int current: -1
    property bool rightToLeft: false
    property color chosen: KivoTheme.primary
    property color muted: KivoTheme.onSurfaceVariant
    signal select(int index)

    // Item indexes from left to right.
    readonly property var order: {
        const o = items.map((_, i) => i)
        return rightToLeft ? o.reverse() : o
    }
    tabs: order.map(i => ({ icon: items[i].icon, label: items[i].label, activeIcon: items[i].activeIcon || "",
                            badge: items[i].badge || 0 }))
    index: current < 0 ? 0 : Math.max(0, order.indexOf(current))
    hasSelection: current >= 0
    mirrorBadges: rightToLeft
    onChanged: position => liquid.select(liquid.order[position])

    height: 56
    padding: 4
    iconSize: 22
    labelSize: 10.5
    shadows: [{ color: "#1F000000", y: 8, blur: 24 }]
    selectedColor: chosen
    color: muted
    platterTints: [Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, KivoTheme.dark ? 0.10 : 0.07)]
}
