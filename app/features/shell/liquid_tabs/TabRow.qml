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

    // One tab per position, kept while the owner hands over new tab lists of the same length:
    // a tab made anew would make its badge anew, and every badge would pop when one count changed.
    Repeater {
        model: row.tabs.length
        delegate: TabItem {
            required property int index
            objectName: (row.badgeLayer ? "badge" : (row.drawnSelected ? "selectedTab" : "tab")) + index
            tab: row.tabs[index]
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
            Accessible.name: tab ? L10n.localDigits(NavRules.accessibleName(L10n.tr(tab.label), count)) : ""
            Accessible.selectable: row.semantic
            Accessible.selected: row.semantic && index === row.selected
            Accessible.onPressAction: row.activated(index)
        }
    }
}
