import QtQuick
import QtQuick.Controls
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// Where the transcript of one call or conference recording stands, and the transcript itself:
// the offer with its estimated cost (confirmed before anything is spent), progress, a wait for
// credit, a failure with a retry; then a preview card that opens the conversation (`openable`),
// or the summary and the searchable, copyable lines with the one being played kept in view.
Item {
    id: panel
    objectName: "transcriptPanel"
    property alias kind: transcript.kind
    property alias transcriptId: transcript.transcriptId
    property alias voices: transcript.voices
    property alias position: transcript.position
    property alias playing: transcript.playing
    property bool flat: false
    property bool openable: false
    property bool searching: false
    readonly property TranscriptPanelModel model: transcript
    signal opened()

    readonly property color tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark).fill
    implicitHeight: transcript.shown === TranscriptShown.Nothing ? 0 : content.height

    TranscriptPanelModel {
        id: transcript
        onFailed: text => KivoKit.showToast(panel, text)
        onToast: (text, kind) => KivoKit.showToast(panel, text, kind)
        onFollowLine: index => panel.bringIntoView(index)
    }

    // Asking costs the organisation money: the user sees the estimate and confirms first.
    function ask() {
        KivoKit.confirmAction(panel, "Transcribe this recording?", transcript.offer, "Transcribe").then(ok => {
            if (ok)
                transcript.ask()
        })
    }
    function bringIntoView(index) {
        let row = null
        for (let i = 0; i < lineRepeater.count; ++i) {
            const item = lineRepeater.itemAt(i)
            if (item && item.line.index === index)
                row = item
        }
        let flick = panel.parent
        while (flick && !(flick instanceof Flickable))
            flick = flick.parent
        if (!row || !flick)
            return
        const y = row.mapToItem(flick.contentItem, 0, 0).y
        const target = Math.max(0, Math.min(flick.contentHeight - flick.height, y - flick.height * 0.35))
        follow.target = flick
        follow.to = target
        follow.restart()
    }
    NumberAnimation {
        id: follow
        property: "contentY"
        duration: 350
        easing.type: Easing.OutCubic
    }

    Column {
        id: content
        width: parent.width
        visible: transcript.shown !== 0
        spacing: 10

        // A state of the transcript other than done: one row in a card.
        Card {
            visible: transcript.shown === TranscriptShown.StateRow
            width: parent.width
            StateRow {
                width: parent.width
                icon: transcript.stateRow.icon || ""
                title: transcript.stateRow.title || ""
                text: transcript.stateRow.text || ""
                busy: transcript.stateRow.spinner === true || transcript.asking
                action: transcript.asking ? "" : (transcript.stateRow.action || "")
                onActed: panel.ask()
            }
        }
        TranscriptPreview {
            visible: transcript.shown === TranscriptShown.Lines && panel.openable
            width: parent.width
            text: transcript.previewText
            rtl: transcript.previewRtl
            counts: transcript.previewCounts
            hasSummary: transcript.summary !== ""
            onOpened: panel.opened()
        }
        Column {
            visible: transcript.shown === TranscriptShown.Lines && !panel.openable
            width: parent.width
            spacing: 10
            TranscriptSummary {
                visible: transcript.summary !== ""
                width: parent.width
                summary: transcript.summary
                rtl: transcript.summaryRtl
                actions: transcript.actions
                lighter: panel.flat
            }
            Card {
                visible: transcript.summaryRowTitle !== ""
                width: parent.width
                StateRow {
                    width: parent.width
                    icon: "sparkles"
                    title: transcript.summaryRowTitle
                    busy: transcript.summaryWriting
                }
            }
            Card {
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 4
                    Item {
                        width: parent.width
                        height: 40
                        SearchField {
                            id: search
                            visible: panel.searching
                            anchors.left: parent.left
                            anchors.right: copyButton.left
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            hint: "Search the transcript"
                            onEdited: text => {
                                transcript.query = text
                                if (text === "")
                                    panel.searching = false
                            }
                        }
                        KivoText {
                            visible: !panel.searching
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            text: "TRANSCRIPT"
                            font.family: KivoTheme.labelSmall.font.family
                            font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
                            font.weight: Font.Bold
                            font.letterSpacing: 0.6
                            color: KivoTheme.onSurfaceVariant
                        }
                        Row {
                            id: copyButton
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            IconButton {
                                visible: !panel.searching
                                objectName: "transcriptSearch"
                                glyph: "qrc:/qt/qml/Kivo/Widgets/icons/search.svg"
                                tooltip: "Search"
                                onClicked: {
                                    panel.searching = true
                                    search.input.forceActiveFocus()
                                }
                            }
                            IconButton {
                                objectName: "transcriptCopy"
                                glyph: "qrc:/qt/qml/Kivo/Widgets/icons/copy.svg"
                                tooltip: "Copy"
                                onClicked: transcript.copy()
                            }
                        }
                    }
                    KivoText {
                        visible: transcript.lines.length === 0
                        text: "No line says that."
                        font: KivoTheme.bodySmall.font
                        color: KivoTheme.onSurfaceVariant
                    }
                    Repeater {
                        id: lineRepeater
                        model: transcript.lines
                        TranscriptLineView {
                            required property var modelData
                            width: parent.width
                            line: modelData
                            current: modelData.index === transcript.currentLine
                            query: transcript.foldedQuery
                            tint: panel.tint
                            you: transcript.you
                        }
                    }
                }
            }
        }
    }

    component Card: Rectangle {
        default property alias body: holder.data
        radius: 14
        color: panel.flat ? "transparent" : KivoTheme.palette.groupedCell
        height: holder.childrenRect.height + (panel.flat ? 0 : 24)
        Item {
            id: holder
            x: panel.flat ? 0 : 12
            y: panel.flat ? 0 : 12
            width: parent.width - (panel.flat ? 0 : 24)
            height: childrenRect.height
        }
    }

    component IconButton: AbstractButton {
        id: iconButton
        property string glyph
        property string tooltip
        width: 36
        height: 36
        Accessible.name: ToolTip.text
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.tr(iconButton.tooltip) }
        background: Rectangle {
            radius: 18
            color: iconButton.hovered ? Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.08) : "transparent"
        }
        contentItem: Item {
            SvgArt {
                anchors.centerIn: parent
                width: 20
                height: 20
                source: iconButton.glyph
                color: KivoTheme.onSurfaceVariant
            }
        }
    }

    component StateRow: Item {
        id: row
        property string icon
        property string title
        property string text
        property string action
        property bool busy: false
        signal acted()
        height: Math.max(36, texts.implicitHeight)
        SvgArt {
            id: glyph
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            source: row.icon === "" ? "" : "qrc:/qt/qml/Kivo/History/icons/"
                    + ({ quote: "quote", waveform: "waveform", credit: "credit-card", exclamation: "alert-circle",
                         sparkles: "sparkles" })[row.icon] + ".svg"
            color: KivoTheme.onSurfaceVariant
        }
        Column {
            id: texts
            anchors.left: glyph.right
            anchors.leftMargin: 12
            anchors.right: end.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: row.title
                horizontalAlignment: Text.AlignLeft
                font.family: KivoTheme.bodyMedium.font.family
                font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                font.weight: Font.DemiBold
                color: KivoTheme.onSurface
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                visible: row.text !== ""
                textFormat: Text.PlainText
                text: row.text
                horizontalAlignment: Text.AlignLeft
                font: KivoTheme.bodySmall.font
                color: KivoTheme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
        }
        Item {
            id: end
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: row.busy ? 24 : (row.action !== "" ? actionButton.width : 0)
            height: 36
            ActivitySpinner {
                anchors.centerIn: parent
                visible: row.busy
                radius: 9
                color: KivoTheme.onSurfaceVariant
            }
            AbstractButton {
                id: actionButton
                objectName: "transcriptAction"
                visible: !row.busy && row.action !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: actionText.implicitWidth + 20
                height: 32
                Accessible.name: row.action
                onClicked: row.acted()
                background: Rectangle {
                    radius: 16
                    color: actionButton.hovered ? Qt.rgba(panel.tint.r, panel.tint.g, panel.tint.b, 0.12) : "transparent"
                }
                contentItem: Text {
                    id: actionText
                    textFormat: Text.PlainText
                    text: row.action
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: KivoTheme.labelLarge.font.family
                    font.pixelSize: KivoTheme.scaled(14)
                    font.weight: Font.DemiBold
                    color: panel.tint
                }
            }
        }
    }
}
