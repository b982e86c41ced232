import QtQuick
import QtQuick.Controls
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// A transcript as a conversation: a player with the chapter bar, then the summary, the
// chapters and one speech bubble per line, lit while it is played and followed as playback
// goes on (not for 5 s after a scroll by hand, nor while searching). The host plays: the page
// asks through playRequested and pauseRequested. Space plays or pauses, Ctrl+F searches.
FocusScope {
    id: page
    objectName: "conversationPage"
    property alias kind: conv.kind
    property alias transcriptId: conv.transcriptId
    property alias title: conv.title
    property string when
    property alias voices: conv.voices
    property alias live: conv.live
    property alias playing: conv.playing
    property alias loading: conv.loading
    property alias enginePosition: conv.enginePosition
    property alias duration: conv.duration
    property real topInset: 0
    // The top bar's avatar ([{name, number}], none: a person glyph) and what its back button
    // does (else the page's stack pops).
    property var faces: []
    property var back: null
    property bool searchOpen: false
    readonly property ConversationModel model: conv
    signal playRequested(real ms, bool autoplay)
    signal pauseRequested()

    readonly property color tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark).fill
    focus: true
    Component.onCompleted: forceActiveFocus()

    ConversationModel {
        id: conv
        onPlayRequested: (ms, autoplay) => page.playRequested(ms, autoplay)
        onPauseRequested: page.pauseRequested()
        onScrollToLine: (index, alignment) => page.scrollTo(index, alignment)
        onToast: (text, kind) => KivoKit.showToast(page, text, kind)
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space && !search.input.activeFocus) {
            conv.playPause()
            event.accepted = true
        } else if (event.key === Qt.Key_F && (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))) {
            page.openSearch()
            event.accepted = true
        }
    }
    function openSearch() {
        page.searchOpen = true
        search.input.forceActiveFocus()
    }
    function closeSearch() {
        page.searchOpen = false
        search.text = ""
        conv.query = ""
        page.forceActiveFocus()
    }
    function scrollTo(index, alignment) {
        const bubble = bubbles.itemAt(index)
        if (!bubble)
            return
        const y = bubble.mapToItem(body.contentItem, 0, 0).y
        const target = y - (body.height - bubble.height) * alignment
        scroll.to = Math.max(0, Math.min(body.contentHeight - body.height, target))
        scroll.restart()
    }
    NumberAnimation {
        id: scroll
        target: body
        property: "contentY"
        duration: 380
        easing.type: Easing.OutCubic
    }

    GroupedPage { anchors.fill: parent }

    Column {
        id: top
        y: page.topInset + 56 + 4
        x: 16
        width: parent.width - 32
        spacing: 8
        z: 1

        Rectangle {
            objectName: "conversationPlayer"
            width: parent.width
            height: 48 + 24
            radius: 22
            color: KivoTheme.palette.groupedCell
            AbstractButton {
                id: play
                objectName: "conversationPlay"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                Accessible.name: ToolTip.text
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: { L10n.language; return L10n.tr(conv.playing ? "Pause" : "Play") }
                onClicked: conv.playPause()
                background: Rectangle { radius: 24; color: conv.live && conv.loading ? "transparent" : page.tint }
                contentItem: Item {
                    ActivitySpinner {
                        anchors.centerIn: parent
                        visible: conv.live && conv.loading
                        radius: 10
                        color: KivoTheme.onSurfaceVariant
                    }
                    SvgArt {
                        anchors.centerIn: parent
                        visible: !(conv.live && conv.loading)
                        width: 22
                        height: 22
                        source: "qrc:/qt/qml/Kivo/History/icons/" + (conv.playing ? "story-pause" : "story-play") + ".svg"
                        color: "white"
                    }
                }
            }
            Column {
                anchors.left: play.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "conversationHeadline"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: conv.headline
                    font.family: KivoTheme.bodyMedium.font.family
                    font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                    font.weight: Font.DemiBold
                    color: KivoTheme.onSurface
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    LayoutMirroring.enabled: conv.headlineRtl
                    horizontalAlignment: Text.AlignLeft
                }
                ChapterBar {
                    width: parent.width
                    fraction: conv.fraction
                    ticks: conv.ticks
                    tint: page.tint
                    model: conv
                }
                Item {
                    width: parent.width
                    height: elapsed.implicitHeight
                    LayoutMirroring.enabled: false
                    LayoutMirroring.childrenInherit: true
                    TimeText { id: elapsed; anchors.left: parent.left; text: conv.elapsedText }
                    TimeText { anchors.right: parent.right; text: conv.remainingText }
                }
            }
        }
        Item {
            id: searchRow
            width: parent.width
            height: page.searchOpen ? 40 : 0
            clip: true
            opacity: page.searchOpen ? 1 : 0
            Behavior on height { NumberAnimation { duration: 200 } }
            Behavior on opacity { NumberAnimation { duration: 200 } }
            SearchField {
                id: search
                objectName: "conversationSearch"
                anchors.left: parent.left
                anchors.right: searchTools.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                hint: "Search the conversation"
                onEdited: text => {
                    if (text === "" && conv.query !== "")
                        page.closeSearch()
                    else
                        conv.query = text
                }
                keyHandler: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        conv.step(1)
                        return true
                    }
                    return false
                }
            }
            Row {
                id: searchTools
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                visible: conv.foldedQuery !== ""
                Text {
                    objectName: "matchCounter"
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: conv.counterText
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.onSurfaceVariant
                    rightPadding: 4
                }
                StepButton { objectName: "matchPrevious"; glyph: "qrc:/qt/qml/Kivo/History/icons/chevron-up.svg"; tooltip: "Previous"; onClicked: conv.step(-1) }
                StepButton { objectName: "matchNext"; glyph: "qrc:/qt/qml/Kivo/Widgets/icons/chevron-down.svg"; tooltip: "Next"; onClicked: conv.step(1) }
            }
        }
    }

    Flickable {
        id: body
        objectName: "conversationBody"
        anchors.fill: parent
        anchors.topMargin: top.y + top.height + 8
        contentHeight: bodyColumn.height + 12 + 32
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        onMovementStarted: conv.manualScroll()
        WheelHandler { onWheel: conv.manualScroll() }

        Column {
            id: bodyColumn
            x: 16
            y: 12
            width: body.width - 32
            spacing: 10

            ActivitySpinner {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: conv.shown === TranscriptShown.Nothing
                radius: 10
                color: KivoTheme.onSurfaceVariant
            }
            TranscriptPanel {
                width: parent.width
                visible: conv.shown === TranscriptShown.StateRow
                kind: page.kind
                transcriptId: page.transcriptId
                voices: page.voices
            }
            TranscriptSummary {
                visible: conv.shown === TranscriptShown.Lines && conv.summary !== ""
                width: parent.width
                summary: conv.summary
                rtl: conv.summaryRtl
                actions: conv.actions
                seekable: true
                onSeek: ms => conv.seek(ms)
            }
            Row {
                visible: conv.shown === TranscriptShown.Lines && conv.writingSummary
                spacing: 8
                ActivitySpinner { anchors.verticalCenter: parent.verticalCenter; radius: 7; color: KivoTheme.onSurfaceVariant }
                KivoText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Writing the summary…"
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.onSurfaceVariant
                }
            }
            SectionTitle { visible: conv.shown === TranscriptShown.Lines && conv.chapters.length > 0; text: "CHAPTERS" }
            ListView {
                objectName: "chapterStrip"
                visible: conv.shown === TranscriptShown.Lines && conv.chapters.length > 0
                width: parent.width
                height: 58
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: conv.chapters
                delegate: AbstractButton {
                    id: chip
                    required property var modelData
                    required property int index
                    readonly property bool lit: conv.live && index === conv.currentChapter
                    width: Math.min(200, Math.max(chipTime.implicitWidth, chipTitle.implicitWidth) + 24)
                    height: 58
                    Accessible.name: modelData.title
                    onClicked: conv.seek(modelData.start)
                    background: Rectangle {
                        radius: 14
                        color: chip.lit ? Qt.rgba(page.tint.r, page.tint.g, page.tint.b, 0.16) : KivoTheme.palette.groupedCell
                        border.width: chip.lit ? 1 : 0
                        border.color: Qt.rgba(page.tint.r, page.tint.g, page.tint.b, 0.5)
                        Behavior on color { ColorAnimation { duration: 220 } }
                    }
                    contentItem: Column {
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 8
                        Text {
                            id: chipTime
                            textFormat: Text.PlainText
                            text: chip.modelData.time
                            font.family: KivoTheme.labelSmall.font.family
                            font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
                            color: chip.lit ? page.tint : KivoTheme.onSurfaceVariant
                        }
                        Text {
                            id: chipTitle
                            width: Math.min(implicitWidth, 176)
                            textFormat: Text.PlainText
                            text: chip.modelData.title
                            font.family: KivoTheme.bodyMedium.font.family
                            font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                            font.weight: Font.DemiBold
                            color: chip.lit ? page.tint : KivoTheme.onSurface
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            LayoutMirroring.enabled: chip.modelData.rtl
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                }
            }
            SectionTitle { visible: conv.shown === TranscriptShown.Lines; text: "CONVERSATION" }
            Column {
                visible: conv.shown === TranscriptShown.Lines
                width: parent.width
                Repeater {
                    id: bubbles
                    model: conv.shown === TranscriptShown.Lines ? conv.bubbles : []
                    SpeechBubble {
                        required property var modelData
                        required property int index
                        width: bodyColumn.width
                        line: modelData
                        current: index === conv.currentLine
                        focusedMatch: index === conv.focusedLine
                        query: conv.foldedQuery
                        tint: page.tint
                        maxWidth: page.width * 0.78
                        onTapped: conv.seek(modelData.start)
                    }
                }
            }
        }
    }

    PageTopBar {
        width: parent.width
        topInset: page.topInset
        title: page.title
        subtitle: page.when
        faces: page.faces
        back: page.back
        compact: true
        onTitleTapped: KivoKit.scrollToTop(body)
        actions: conv.shown === TranscriptShown.Lines ? [
            { icon: "search", tooltip: "Search", objectName: "conversationSearchAction",
              tap: () => page.searchOpen ? page.closeSearch() : page.openSearch() },
            { icon: "copy", tooltip: "Copy", objectName: "conversationCopy", tap: () => conv.copy() }
        ] : []
    }

    component TimeText: Text {
        textFormat: Text.PlainText
        font.family: KivoTheme.labelSmall.font.family
        font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
        color: KivoTheme.onSurfaceVariant
    }
    component SectionTitle: KivoText {
        font.family: KivoTheme.labelSmall.font.family
        font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
        font.weight: Font.DemiBold
        font.letterSpacing: 0.6
        color: KivoTheme.onSurfaceVariant
    }
    component StepButton: AbstractButton {
        id: step
        property string glyph
        property string tooltip
        width: 32
        height: 32
        enabled: conv.matchCount > 0
        opacity: enabled ? 1 : 0.4
        Accessible.name: ToolTip.text
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.tr(step.tooltip) }
        background: Rectangle {
            radius: 16
            color: step.hovered ? Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.08) : "transparent"
        }
        contentItem: Item {
            SvgArt {
                anchors.centerIn: parent
                width: 18
                height: 18
                source: step.glyph
                color: KivoTheme.onSurface
            }
        }
    }
}
