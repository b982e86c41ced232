import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n
import Kivo.History

// The caller page's whole history with the number: a heading per day (tapping it opens "Go to
// date") over a card of that day's calls, older pages loading while the end is near.
ListView {
    id: list
    objectName: "callerHistory"
    required property CallerPageModel page
    property real topInset: 0
    signal dayPicked(double day)
    model: page.historyRows
    topMargin: topInset + 56
    bottomMargin: 32
    // Cards keep a readable width in a wide window, centred in either direction.
    readonly property real side: Math.max(16, (width - 640) / 2)
    boundsBehavior: Flickable.DragOverBounds
    reuseItems: false

    delegate: Item {
        id: slot
        required property int index
        required property string kind
        required property string heading
        required property double day
        required property var entry
        required property bool first
        required property bool last
        width: ListView.view.width
        height: content.height
        Loader {
            id: content
            x: list.side
            width: slot.width - 2 * list.side
            height: item ? item.height : 0
            sourceComponent: slot.kind === "day" ? dayHeading : callEntry
        }
        Component {
            id: dayHeading
            Item {
                width: parent ? parent.width : 0
                height: 44
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 8
                    spacing: 4
                    Text {
                        textFormat: Text.PlainText
                        text: slot.heading
                        font.family: KivoTheme.labelMedium.font.family
                        font.pixelSize: KivoTheme.scaled(KivoTheme.labelMedium.size)
                        font.weight: Font.DemiBold
                        font.letterSpacing: 0.4
                        color: KivoTheme.onSurfaceVariant
                    }
                    KivoIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron-down"
                        size: 12
                        color: KivoTheme.onSurfaceVariant
                    }
                }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: list.dayPicked(slot.day) }
            }
        }
        Component {
            id: callEntry
            CallerEntry {
                entry: slot.entry
                page: list.page
                first: slot.first
                last: slot.last
                history: true
            }
        }
    }
    footer: Item {
        width: ListView.view.width
        height: loader.active ? 56 : 0
        Loader {
            id: loader
            x: list.side
            width: parent.width - 2 * list.side
            height: parent.height
            active: list.page.more || list.page.loadingPage
            sourceComponent: LoadingMore {
                label: { L10n.language; return list.page.more ? L10n.tr("Loading older calls") : "" }
                Component.onCompleted: if (list.page.more) Qt.callLater(list.page.loadMore)
            }
        }
    }
    // Also when rows come in or the view grows: a page that leaves the end in view asks for the
    // next one.
    readonly property real roomBelow: contentHeight - (contentY + height)
    onRoomBelowChanged: page.showEnd(roomBelow)

    // Brings a row into view: where it is laid out, scrolls it to `alignment` of the view (0:
    // just under the bar) unless it already shows and `stayIfShown`; where it is not, jumps
    // near it first.
    function reveal(row, alignment, stayIfShown) {
        attempt(row, alignment, stayIfShown, 0)
    }
    function attempt(row, alignment, stayIfShown, tries) {
        if (tries >= 8 || row < 0 || row >= count)
            return
        const item = itemAtIndex(row)
        if (!item) {
            positionViewAtIndex(row, ListView.Center)
            Qt.callLater(() => attempt(row, alignment, stayIfShown, tries + 1))
            return
        }
        const top = item.y - contentY
        const header = topInset + 56
        if (tries === 0 && stayIfShown && top >= header && top + item.height <= height)
            return
        const target = alignment === 0 ? item.y - header : item.y - height * alignment
        const lowest = originY - topMargin
        const highest = Math.max(lowest, originY + contentHeight + bottomMargin - height)
        scroll.to = Math.max(lowest, Math.min(target, highest))
        scroll.restart()
    }
    NumberAnimation {
        id: scroll
        target: list
        property: "contentY"
        duration: 320
        easing.type: Easing.OutCubic
    }
}
