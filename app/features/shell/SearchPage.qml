pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kivo.Shell
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The global search: the search bar over the results, grouped, with the keyboard moving a
// highlight through the rows. It asks to close through `closeRequested`; everything of it
// goes when it closes.
Item {
    id: page
    objectName: "searchPage"
    property bool inDialog: false
    readonly property SearchModel model: search
    signal closeRequested()
    // The page lies in the window's overlay, out of reach of the window content's mirroring.
    LayoutMirroring.enabled: L10n.rightToLeft
    LayoutMirroring.childrenInherit: true

    SearchModel { id: search; inDialog: page.inDialog }

    // Arrow keys move the highlight, Enter runs the highlighted row; the rest is the field's.
    function handleKey(event) {
        if (search.rowCount === 0)
            return false
        if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
            const down = event.key === Qt.Key_Down
            search.move(down ? 1 : -1)
            Qt.callLater(() => page.reveal(down))
            return true
        }
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (!event.isAutoRepeat)
                page.activate(search.highlighted)
            return true
        }
        return false
    }
    function activate(index) {
        if (search.activate(index))
            page.closeRequested()
    }
    function call(index) {
        search.call(index)
        page.closeRequested()
    }
    // Keeps the highlighted row in view: at the bottom edge going down, the top edge going up.
    function reveal(down) {
        const item = rows.highlightedItem
        if (!item)
            return
        const top = item.mapToItem(list.contentItem, 0, 0).y
        let to = list.contentY
        if (top < list.contentY)
            to = top
        else if (top + item.height > list.contentY + list.height)
            to = top + item.height - list.height
        if (to === list.contentY)
            return
        scroll.to = to
        scroll.restart()
    }

    Rectangle {
        anchors.fill: parent
        color: page.inDialog ? "transparent" : KivoTheme.surface
    }

    GlassSearchBar {
        id: bar
        objectName: "searchBar"
        anchors.top: parent.top
        anchors.topMargin: page.inDialog ? 8 : 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.rightMargin: 8
        hint: "Search"
        keyFilter: event => page.handleKey(event)
        onEdited: text => search.text = text
        onCancelled: page.closeRequested()
    }

    SearchHint {
        objectName: "searchHint"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: search.body !== "results"
        inDialog: page.inDialog
        busy: search.body === "searching"
        icon: search.body === "none" ? "search-off" : "search"
        text: search.body === "empty" ? "Names, numbers and extensions"
                                      : search.body === "searching" ? "Searching…" : "No results"
    }

    Flickable {
        id: list
        objectName: "searchResults"
        anchors.top: bar.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: search.body === "results"
        clip: true
        contentHeight: rows.height + 24
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: list.forceActiveFocus()
        NumberAnimation { id: scroll; target: list; property: "contentY"; duration: 120; easing.type: Easing.OutCubic }

        Column {
            id: rows
            x: 8
            width: list.width - 16
            property Item highlightedItem: null

            ActivitySpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: search.loading
                height: visible ? 24 : 0
                width: 24
                color: KivoTheme.onSurfaceVariant
            }
            Repeater {
                model: search.groups
                delegate: Column {
                    id: group
                    required property var modelData
                    width: rows.width
                    Text {
                        objectName: "groupTitle"
                        width: parent.width
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 10
                        bottomPadding: 4
                        text: group.modelData.title
                        textFormat: Text.PlainText
                        font.family: KivoTheme.bodyMedium.font.family
                        font.pixelSize: KivoTheme.bodySmall.font.pixelSize
                        font.weight: Font.Bold
                        color: KivoTheme.onSurfaceVariant
                        horizontalAlignment: Text.AlignLeft
                    }
                    Repeater {
                        model: group.modelData.rows
                        delegate: SearchResultRow {
                            required property var modelData
                            objectName: "searchRow"
                            width: group.width
                            entry: modelData
                            highlighted: modelData.index === search.highlighted
                            onHighlightedChanged: if (highlighted) rows.highlightedItem = this
                            Component.onCompleted: if (highlighted) rows.highlightedItem = this
                            onTapped: page.activate(modelData.index)
                            onCallTapped: page.call(modelData.index)
                        }
                    }
                }
            }
        }
    }
}
