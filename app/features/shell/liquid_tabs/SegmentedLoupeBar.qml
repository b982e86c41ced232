import QtQuick
import Kivo.Theme
import Kivo.LiquidTabs

// The glass segmented control's bar (KivoGlass.segmentedTabBar): the loupe tab bar with
// labels only, 40 high. `tabs` are [{label, badge, index}] from left to right.
LoupeTabBar {
    id: segmented
    objectName: "segmentedLoupeBar"
    property int selectedPosition: 0
    property color selectedLabelColor: KivoTheme.onSurface
    property color labelColor: KivoTheme.onSurfaceVariant
    property color tint: "transparent"
    // The control's text direction: badges go before their labels in right-to-left text.
    property bool rightToLeft: false
    // Once per newly picked position, never for the selected one.
    signal positionPicked(int position)

    index: selectedPosition
    hasSelection: true
    mirrorBadges: rightToLeft
    implicitHeight: 40
    padding: 3
    iconSize: 0
    labelSize: 13.5
    shadows: []
    selectedColor: selectedLabelColor
    color: labelColor
    platterTints: [tint]
    onChanged: position => segmented.positionPicked(position)
}
