pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The narrow layout's bottom bar in its plain form: the section tabs in one capsule, the
// action circle at the end and the accessory capsule above them. Folded, the tabs shrink into
// a circle of the current section's icon; the accessory then sits beside it.
Item {
    id: bar
    objectName: "bottomBar"
    // [{icon, activeIcon, label, badge}] with English labels; index: the current one (-1: none).
    property var items: []
    property int index: -1
    // {icon, label, tap} or null.
    property var action: null
    // {content (a Component), label, tap (or null)} or null.
    property var accessory: null
    property bool folded: false
    signal selected(int index)
    signal unfoldAsked()

    readonly property real actionWidth: action ? 64 : 0
    // Right to left, the pieces and the tabs run from the right edge.
    readonly property bool rtl: LayoutMirroring.enabled
    function place(x, w, within) { return rtl ? within - x - w : x }
    property real fold: folded ? 1 : 0
    Behavior on fold { NumberAnimation { duration: 420; easing.type: Easing.InOutCubic } }
    readonly property color chosen: KivoKit.looksLikeCallGreen(KivoTheme.primary) ? KivoTheme.onSurface : KivoTheme.primary
    readonly property color muted: KivoTheme.onSurfaceVariant

    implicitHeight: 56 + (accessory ? 56 * (1 - fold) : 0)

    // The accessory: above the bar, or beside the folded circle.
    BarPiece {
        id: accessoryPiece
        objectName: "bottomBarAccessory"
        visible: bar.accessory !== null
        radius: height / 2
        x: bar.place(64 * bar.fold, width, bar.width)
        y: bar.height - 56 - 64 * (1 - bar.fold) + 8 * (1 - bar.fold) + 4 * bar.fold
        width: bar.width - (64 + bar.actionWidth) * bar.fold
        height: 48 + 4 * bar.fold
        Loader {
            anchors.fill: parent
            sourceComponent: bar.accessory ? bar.accessory.content : null
        }
        TapHandler {
            enabled: bar.accessory !== null && !!bar.accessory.tap
            onTapped: bar.accessory.tap()
        }
        Accessible.role: Accessible.Button
        Accessible.name: bar.accessory ? L10n.tr(bar.accessory.label) : ""
    }

    BarPiece {
        id: tabs
        objectName: "bottomBarTabs"
        x: bar.place(0, width, bar.width)
        y: bar.height - 56
        width: (bar.width - bar.actionWidth) + (56 - (bar.width - bar.actionWidth)) * bar.fold
        height: 56
        clip: true

        Item {
            id: row
            // Anchored at the start: the capsule cuts the tabs off as it narrows.
            x: bar.place(4, width, tabs.width)
            y: 4
            width: bar.width - bar.actionWidth - 8
            height: 48
            opacity: Math.max(0, 1 - 2 * bar.fold)
            visible: opacity > 0
            readonly property real slot: bar.items.length > 0 ? width / bar.items.length : 0
            property bool placed: false
            onSlotChanged: if (slot > 0) placing.start()
            Timer { id: placing; interval: 0; onTriggered: row.placed = true }

            Rectangle {
                visible: bar.index >= 0
                x: bar.place(row.slot * Math.max(0, Math.min(bar.index, bar.items.length - 1)), width, row.width)
                width: row.slot
                height: row.height
                radius: 24
                color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, KivoTheme.dark ? 0.10 : 0.07)
                // Slides between tabs, but takes its first place without moving.
                Behavior on x {
                    enabled: row.placed
                    NumberAnimation { duration: 280; easing.type: Easing.OutCubic }
                }
            }

            Repeater {
                model: bar.items
                delegate: T.AbstractButton {
                    id: tab
                    required property var modelData
                    required property int index
                    readonly property bool current: index === bar.index
                    objectName: "tab" + index
                    x: bar.place(row.slot * index, width, row.width)
                    width: row.slot
                    height: row.height
                    enabled: bar.fold === 0
                    Accessible.role: Accessible.Button
                    Accessible.name: L10n.tr(modelData.label) + (modelData.badge > 0 ? ", " + L10n.localDigits(String(modelData.badge)) : "")
                    onClicked: if (!current) bar.selected(index)
                    Item {
                        anchors.fill: parent
                        ShellIcon {
                            id: glyph
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: 5
                            size: 22
                            name: tab.current ? tab.modelData.activeIcon : tab.modelData.icon
                            color: tab.current ? bar.chosen : bar.muted
                        }
                        CountPill {
                            count: tab.modelData.badge
                            height: 17
                            x: tab.mirrored ? glyph.x + glyph.width - 12 - width : glyph.x + 12
                            y: glyph.y - 5
                        }
                        KivoText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            y: glyph.y + glyph.height + 2
                            width: parent.width - 4
                            horizontalAlignment: Text.AlignHCenter
                            text: tab.modelData.label
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: KivoTheme.type(tab.current ? 700 : 500, color, 10.5, 1.1).font
                            color: tab.current ? bar.chosen : bar.muted
                        }
                    }
                }
            }
        }

        // Folded: the current section's icon; a tap unfolds the bar.
        ShellIcon {
            anchors.centerIn: parent
            opacity: Math.max(0, 2 * bar.fold - 1)
            visible: opacity > 0
            size: 24
            name: bar.items.length > 0 ? bar.items[Math.max(0, Math.min(bar.index, bar.items.length - 1))].activeIcon : ""
            color: bar.chosen
        }
        TapHandler {
            enabled: bar.fold === 1
            onTapped: bar.unfoldAsked()
        }
    }

    BarPiece {
        objectName: "bottomBarAction"
        visible: bar.action !== null
        radius: 28
        x: bar.place(bar.width - 56, 56, bar.width)
        y: bar.height - 56
        width: 56
        height: 56
        Accessible.role: Accessible.Button
        Accessible.name: bar.action ? L10n.tr(bar.action.label) : ""
        ShellIcon {
            anchors.centerIn: parent
            size: 24
            name: bar.action ? bar.action.icon : ""
            color: bar.muted
        }
        TapHandler {
            onTapped: if (bar.action) bar.action.tap()
        }
    }
}
