pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Theme
import Kivo.L10n
import Kivo.LiquidTabs

// The navigation bar's tab row in its capsule: the items share the width, the current one on a
// highlight that slides between them. Positions run from the start edge.
Item {
    id: row
    // GlassNavItem or {icon, activeIcon, label, badge}, in display order.
    property var items: []
    property int index: -1
    property color chosen: KivoTheme.primary
    property color muted: KivoTheme.onSurfaceVariant
    property bool interactive: true
    signal picked(int index)
    signal haptic()

    readonly property bool rtl: LayoutMirroring.enabled
    readonly property int count: items.length
    readonly property real slot: count > 0 ? (width - 8) / count : 0
    function place(x, w) { return rtl ? width - x - w : x }

    // Takes its first place without sliding.
    property bool placed: false
    Component.onCompleted: placing.start()
    Timer { id: placing; interval: 0; onTriggered: row.placed = true }

    Rectangle {
        objectName: "frostedHighlight"
        x: row.place(4 + row.slot * Math.max(0, Math.min(row.index, row.count - 1)), width)
        y: 4
        width: row.slot
        height: row.height - 8
        radius: 24
        color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, KivoTheme.dark ? 0.10 : 0.07)
        opacity: row.index >= 0 ? 1 : 0
        Behavior on x {
            enabled: row.placed
            NumberAnimation { duration: 280; easing.type: Easing.OutCubic }
        }
        Behavior on opacity { NumberAnimation { duration: 180 } }
    }

    // One tab per position, kept while the owner hands over new item lists of the same length:
    // a tab made anew would make its badge anew, and every badge would pop when one count changed.
    Repeater {
        model: row.items.length
        delegate: Item {
            id: tab
            required property int index
            readonly property var entry: row.items[index]
            readonly property bool current: index === row.index
            readonly property int count: entry && entry.badge > 0 ? entry.badge : 0
            readonly property color tint: current ? row.chosen : row.muted
            objectName: "frostedTab" + index
            x: row.place(4 + row.slot * index, width)
            y: 4
            width: row.slot
            height: row.height - 8

            // The glass bar's tabs are announced the same: a page tab, its count and whether it is
            // the one shown.
            Accessible.role: Accessible.PageTab
            Accessible.name: L10n.localDigits(NavRules.accessibleName(entry ? L10n.tr(entry.label) : "", count))
            Accessible.selectable: true
            Accessible.selected: current
            Accessible.onPressAction: tab.activate()

            function activate() {
                if (!row.interactive)
                    return
                if (!current)
                    row.haptic()
                row.picked(index)
            }

            Item {
                id: column
                anchors.centerIn: parent
                width: parent.width
                height: glyph.height + 2 + label.height

                TabGlyph {
                    id: glyph
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 22
                    name: tab.current && tab.entry && tab.entry.activeIcon ? tab.entry.activeIcon : (tab.entry ? tab.entry.icon : "")
                    color: tab.tint
                }
                NavBadge {
                    count: tab.count
                    x: row.rtl ? glyph.x + glyph.width - 12 - width : glyph.x + 12
                    y: glyph.y - 5
                }
                KivoText {
                    id: label
                    y: glyph.height + 2
                    width: parent.width - 4
                    x: 2
                    horizontalAlignment: Text.AlignHCenter
                    text: tab.entry ? tab.entry.label : ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    lineHeight: 1.1
                    font: KivoTheme.type(tab.current ? 700 : 500, tab.tint, 10.5, 1.1).font
                    color: tab.tint
                }
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                enabled: row.interactive
                onTapped: tab.activate()
            }
        }
    }
}
