import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// A segmented control with optional badge counts: the shell's loupe tab bar in the glass
// look (once the shell has put it behind KivoGlass.segmentedTabBar), a sliding thumb on a
// rounded track otherwise; both show the badges. Segment 0 stands at the start edge.
// `picked(index)` comes only for a segment other than the selected one; the caller moves
// `selected`.
//
//   GlassSegmented { labels: ["Colleagues", "Phone"]; badges: [0, 3]; selected: tab
//                    onPicked: index => tab = index }
Item {
    id: root
    property var labels: []
    property var badges: []
    property int selected: 0
    signal picked(int index)

    readonly property bool loupe: KivoGlass.useLiquidGlass && KivoGlass.segmentedTabBar !== null
    implicitWidth: 240
    implicitHeight: loupe ? 40 : 32

    SegmentedModel {
        id: rules
        labels: root.labels
        badges: root.badges
        selected: root.selected
        rightToLeft: root.LayoutMirroring.enabled
    }

    function pick(index) {
        if (rules.reports(index))
            root.picked(index)
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.loupe ? loupeBar : plainBar
    }

    Component {
        id: loupeBar
        Item {
            id: holder
            readonly property Component source: KivoGlass.segmentedTabBar
            property Item bar: null
            // What the bar is given, made with it and bound after.
            readonly property var feeds: ({
                width: () => holder.width,
                height: () => holder.height,
                tabs: () => rules.tabs,
                selectedPosition: () => rules.selectedPosition,
                rightToLeft: () => root.LayoutMirroring.enabled,
                selectedLabelColor: () => KivoTheme.onSurface,
                labelColor: () => KivoTheme.onSurfaceVariant,
                tint: () => Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b,
                                    KivoTheme.dark ? 0.12 : 0.08)
            })
            // The bar is made with its tabs and selection: a bar given them once complete springs
            // from its first position to the selected one each time it is built, which in
            // right-to-left text (segment 0 at the right) is every time.
            function make() {
                if (holder.bar)
                    holder.bar.destroy()
                holder.bar = null
                if (!holder.source)
                    return
                const initial = {}
                for (const name in holder.feeds)
                    initial[name] = holder.feeds[name]()
                const made = holder.source.createObject(holder, initial)
                if (!made)
                    return
                for (const name in holder.feeds)
                    made[name] = Qt.binding(holder.feeds[name])
                made.positionPicked.connect(position => root.pick(rules.indexAt(position)))
                holder.bar = made
            }
            onSourceChanged: make()
            Component.onCompleted: make()
        }
    }

    Component {
        id: plainBar
        Rectangle {
            id: track
            objectName: "track"
            radius: 9
            color: KivoTheme.dark ? "#3d767680" : "#1f767680"
            readonly property real slot: (width - 4) / Math.max(1, rules.tabs.length)

            Rectangle {
                id: thumb
                objectName: "thumb"
                visible: rules.selectedPosition >= 0 && rules.selectedPosition < rules.tabs.length
                y: 2
                height: track.height - 4
                width: track.slot
                x: 2 + rules.selectedPosition * track.slot
                radius: 7
                color: KivoTheme.dark ? "#636366" : "white"
                border.width: 0.5
                border.color: "#0a000000"
                Behavior on x { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }
            }

            Row {
                x: 2
                y: 2
                // The tabs are already in screen order.
                LayoutMirroring.enabled: false
                Repeater {
                    model: rules.tabs
                    // A tab as in the glass look's bar: a screen reader hears the same page tab,
                    // name, count and selection whichever look draws it.
                    T.TabButton {
                        id: segment
                        required property var modelData
                        required property int index
                        objectName: "segment" + index
                        width: track.slot
                        height: track.height - 4
                        topPadding: 6
                        bottomPadding: 6
                        checkable: false
                        focusPolicy: Qt.TabFocus
                        Accessible.role: Accessible.PageTab
                        Accessible.name: modelData.spoken
                        Accessible.selectable: true
                        Accessible.selected: modelData.index === root.selected
                        onClicked: root.pick(modelData.index)
                        contentItem: Text {
                            text: segment.modelData.label
                            textFormat: Text.PlainText
                            font: KivoTheme.type(segment.modelData.index === root.selected ? 600 : 500, KivoTheme.onSurface, 13, 1.2).font
                            color: KivoTheme.onSurface
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            // Room for the badge at the label's end, as the glass bar leaves it.
                            rightPadding: badge.visible && !root.LayoutMirroring.enabled ? badge.width + 8 : 0
                            leftPadding: badge.visible && root.LayoutMirroring.enabled ? badge.width + 8 : 0
                        }
                        CountBadge {
                            id: badge
                            objectName: "segmentBadge" + segment.index
                            text: segment.modelData.badgeText
                            anchors.verticalCenter: parent.verticalCenter
                            // Just after the label in reading order (at its right, or its left in
                            // right-to-left text), the two centred together in the segment.
                            readonly property real labelEnd: (segment.width + segment.contentItem.contentWidth) / 2
                            x: root.LayoutMirroring.enabled
                               ? Math.max(6, segment.width - labelEnd + (width + 8) / 2 - 6 - width)
                               : Math.min(segment.width - width - 6, labelEnd - (width + 8) / 2 + 6)
                        }
                    }
                }
            }
        }
    }
}
