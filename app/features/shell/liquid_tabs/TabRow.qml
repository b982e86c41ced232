pragma ComponentBehavior: Bound
import QtQuick
import Kivo.L10n
import Kivo.LiquidTabs

// The tabs side by side, each in an equal share of the width, drawn in one colour. The plain
// row also carries the tabs' semantics: each is announced with its count and can be
// activated by assistive technology.
Item {
    id: row
    property var tabs: []
    property real iconSize: 22
    property real labelSize: 10.5
    property color color: "gray"
    property bool drawnSelected: false
    // One tab drawn selected in its own colour (where no shader can draw the loupe).
    property int highlighted: -1
    property color highlightColor: color
    property bool badgeLayer: false
    property Component badge
    property bool mirrorBadges: false
    // The plain row's semantics, with the selected tab (-1: none).
    property bool semantic: false
    property int selected: -1
    signal activated(int tab)

    readonly property real slot: tabs.length > 0 ? width / tabs.length : 0

    Repeater {
        model: row.tabs
        delegate: TabItem {
            required property int index
            required property var modelData
            objectName: (row.badgeLayer ? "badge" : (row.drawnSelected ? "selectedTab" : "tab")) + index
            tab: modelData
            x: index * row.slot
            width: row.slot
            height: row.height
            iconSize: row.iconSize
            labelSize: row.labelSize
            color: index === row.highlighted ? row.highlightColor : row.color
            drawnSelected: row.drawnSelected || index === row.highlighted
            badgeLayer: row.badgeLayer
            badge: row.badge
            mirrorBadge: row.mirrorBadges

            Accessible.ignored: !row.semantic
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData ? L10n.localDigits(NavRules.accessibleName(L10n.tr(modelData.label), count)) : ""
            Accessible.selectable: row.semantic
            Accessible.selected: row.semantic && index === row.selected
            Accessible.onPressAction: row.activated(index)
        }
    }
}
