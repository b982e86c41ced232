import QtQuick
import Kivo.Inbox
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The voicemail list (kind "voicemail") or the feedback list (kind "feedback") of the Inbox:
// voice cards grouped by day, with the empty, failed and loading states, the line of a focused
// voicemail and the player's failure above them. `topPadding` and `bottomPadding` keep the rows
// clear of the floating header and bottom bar.
Item {
    id: view
    property alias kind: listModel.kind
    property real topPadding: 0
    property real bottomPadding: 0
    readonly property alias list: listModel

    VoiceListModel {
        id: listModel
        onFailed: text => KivoKit.showToast(view, text, { error: true })
        onToast: (text, kind) => KivoKit.showToast(view, text, kind)
        onFullSizeAsked: id => {
            const card = view.cardOf(id)
            if (card)
                card.openFull()
        }
        onSmsChannelAsked: (id, channels) => {
            const m = listModel
            KivoKit.showChoice(view, channels, "Send from").then(channel => {
                if (m && channel)
                    m.textFrom(id, channel)
            })
        }
        // A found item beyond the rows built so far: the list jumps near it, so its row is
        // built and its flash can place it exactly.
        onChanged: view.seekFound()
    }

    function cardOf(id) {
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.itemAtIndex(i)
            if (row && row.modelData.id === id)
                return row.card
        }
        return null
    }

    // The list may hold the found item from the start (the search opened the Inbox on it).
    Component.onCompleted: seekFound()
    property string soughtId: ""
    function seekFound() {
        if (listModel.foundId === "" || listModel.foundRow < 0) {
            soughtId = ""
            return
        }
        if (soughtId === listModel.foundId || !rows.visible)
            return
        soughtId = listModel.foundId
        KitRules.scrollTowards(rows, listModel.foundRow, i => listModel.rowHeight(i))
    }

    Column {
        id: above
        objectName: "aboveList"
        y: view.topPadding
        x: 16
        width: view.width - 32
        Item {
            visible: listModel.focused
            width: parent.width
            height: visible ? 36 : 0
            KivoText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - showAll.width - 8
                text: "The voicemail left during that call"
                font: KivoTheme.bodyMedium.font
                color: KivoTheme.onSurfaceVariant
                elide: Text.ElideRight
            }
            SettingsButton {
                id: showAll
                objectName: "showAllVoicemail"
                anchors.verticalCenter: parent.verticalCenter
                x: view.LayoutMirroring.enabled ? 0 : parent.width - width
                label: "Show all"
                tap: () => listModel.showAll()
            }
        }
        Text {
            objectName: "clipError"
            visible: listModel.clipError !== ""
            width: parent.width
            textFormat: Text.PlainText
            text: listModel.clipError
            wrapMode: Text.Wrap
            color: KivoTheme.error
            font: KivoTheme.bodySmall.font
        }
    }

    AnimatedKivoMark {
        visible: listModel.listState === ListState.Loading
        anchors.centerIn: parent
        size: 40
    }

    EmptyState {
        objectName: "voiceListEmpty"
        visible: listModel.listState === ListState.Empty || listModel.listState === ListState.NoMatch || listModel.listState === ListState.Failed
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        icon: listModel.listState === ListState.Failed ? "globe" : listModel.listState === ListState.NoMatch ? "search" : listModel.kind === "feedback" ? "microphone" : "voicemail"
        title: listModel.listState === ListState.Failed ? (listModel.kind === "feedback" ? "Could not load feedback" : "Could not load voicemail")
             : listModel.listState === ListState.NoMatch ? "No matching voicemail"
             : listModel.kind === "feedback" ? "No feedback" : "No voicemail"
        text: listModel.listState === ListState.Failed ? listModel.errorText
            : listModel.listState === ListState.NoMatch ? "Try a different search or filter."
            : listModel.kind === "feedback" ? "Recordings left in your feedback boxes appear here."
            : "Messages left for your extension appear here."
        button: listModel.listState === ListState.Failed ? retryButton : null
        Component {
            id: retryButton
            SettingsButton { label: "Try again"; tap: () => listModel.retry() }
        }
    }

    PullToRefresh {
        visible: listModel.listState === ListState.Rows
        anchors.fill: parent
        topPadding: view.topPadding + above.height + 8
        refresh: () => new Promise(resolve => listModel.reload(resolve))
        ListView {
            id: rows
            objectName: "voiceRows"
            boundsBehavior: Flickable.DragOverBounds
            bottomMargin: view.bottomPadding + 8
            model: listModel.rows
            onVisibleChanged: view.seekFound()
            delegate: Item {
                id: row
                required property var modelData
                required property int index
                readonly property Item card: cardLoader.item
                width: ListView.view.width
                height: modelData.row === "day" ? 44 : 92
                DayHeader {
                    visible: row.modelData.row === "day"
                    x: 16
                    width: parent.width - 32
                    label: row.modelData.row === "day" ? row.modelData.label : ""
                    font: KivoTheme.titleSmall.font
                    color: KivoTheme.onSurfaceVariant
                }
                FoundFlash {
                    visible: row.modelData.row === "card"
                    x: 16
                    width: parent.width - 32
                    height: 82
                    radius: 20
                    found: row.modelData.row === "card" && row.modelData.id === listModel.foundId
                    onDone: listModel.flashDone()
                    Loader {
                        id: cardLoader
                        anchors.fill: parent
                        active: row.modelData.row === "card"
                        sourceComponent: Component {
                            VoiceCard {
                                entry: row.modelData
                                list: listModel
                            }
                        }
                    }
                }
            }
        }
    }
}
