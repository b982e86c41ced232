import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// Who spoke when in a conference: a card with the recording's parts, the play controls, the
// "Skip silence", "Reduce noise" and "Hear everyone" chips and one lane per voice on a common
// time axis; below it the talk shares and the transcript of the part. It takes the keyboard
// when it first shows: space plays or pauses, the arrows move 5 s, 0 hears everyone and 1 to
// 9 turn the layered voices off and on.
FocusScope {
    id: story
    objectName: "roomStory"
    property RoomStoryModel model
    property var you: ({ name: "", username: "", version: 0 })
    signal conversationAsked()

    readonly property color tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark).fill
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property real length: model ? model.length : 0
    readonly property real position: model ? model.position : -1

    visible: model !== null && model.shown
    implicitHeight: visible ? column.height : 0
    activeFocusOnTab: true
    Accessible.role: Accessible.Pane
    Accessible.name: L10n.tr("Conference recording")

    Keys.onPressed: event => {
        if (story.model && story.model.key(event.key, event.text))
            event.accepted = true
    }
    property bool focusedOnce: false
    onVisibleChanged: takeFocus()
    Window.onWindowChanged: takeFocus()
    Component.onCompleted: takeFocus()
    // Once only: a later click elsewhere keeps its focus.
    function takeFocus() {
        if (visible && !focusedOnce && Window.window) {
            forceActiveFocus()
            focusedOnce = activeFocus
        }
    }

    function duration(ms) { L10n.language; return L10n.formatDuration(Math.max(0, ms) / 1000) }

    Column {
        id: column
        width: parent.width
        spacing: 12

        Rectangle {
            width: parent.width
            height: card.height + 28
            radius: 16
            color: KivoTheme.palette.groupedCell
            Column {
                id: card
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 12

                Flow {
                    width: parent.width
                    spacing: 8
                    visible: story.model.parts.length > 1
                    Repeater {
                        model: story.model.parts
                        StoryChip {
                            required property string modelData
                            required property int index
                            label: modelData
                            translated: false
                            selected: index === story.model.partIndex
                            onTapped: story.model.choosePart(index)
                        }
                    }
                }
                StoryControls {
                    width: parent.width
                    visible: story.model.hasPart
                    playing: story.model.playing
                    loading: story.model.loading
                    position: Math.max(0, story.position)
                    length: story.length
                    rateText: story.model.rateText
                    onPlayPause: story.model.playPause()
                    onSkip: delta => story.model.skip(delta)
                    onRate: story.model.cycleRate()
                }
                Flow {
                    id: options
                    readonly property bool shown: story.model.hasPart && (story.model.talk || story.model.layeredCount >= 2)
                    visible: shown
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, [skipChip, noiseChip, everyoneChip].reduce((w, c) => c.visible ? w + c.implicitWidth + 8 : w, -8))
                    spacing: 8
                    StoryChip {
                        id: skipChip
                        visible: story.model.talk
                        label: "Skip silence"
                        selected: story.model.skipSilence
                        onTapped: story.model.setSkipSilence(!story.model.skipSilence)
                    }
                    StoryChip {
                        id: noiseChip
                        visible: story.model.layeredCount >= 2 && story.model.talk
                        label: "Reduce noise"
                        tooltip: "Lowers each voice between its turns"
                        selected: story.model.reduceNoise
                        onTapped: story.model.setReduceNoise(!story.model.reduceNoise)
                    }
                    StoryChip {
                        id: everyoneChip
                        visible: story.model.layeredCount >= 2
                        label: "Hear everyone"
                        selected: story.model.everyoneHeard
                        onTapped: if (!story.model.everyoneHeard) story.model.hearEveryone()
                    }
                }
                Column {
                    width: parent.width
                    spacing: 10
                    visible: story.model.talk || story.model.layeredCount > 0
                    // By count: the voices' values change with every tick of the engine, and
                    // rebuilding the lanes then would drop a drag under way.
                    Repeater {
                        model: story.model.voices.length
                        VoiceLane {
                            required property int index
                            readonly property var modelData: story.model.voices[index] || ({})
                            width: parent.width
                            voice: modelData
                            length: story.length
                            position: story.position
                            tint: story.tint
                            you: story.you
                            actions: story.model.hasPart
                            onSeek: ms => story.model.seekTo(ms)
                            onScrub: ms => story.model.dragTo(ms)
                            onScrubEnded: story.model.endDrag()
                            onNextTurn: story.model.nextTurn(modelData.id)
                            onToggle: story.model.toggle(modelData.id)
                            onSolo: story.model.only(modelData.id)
                        }
                    }
                    // The time axis under the lanes.
                    Item {
                        width: parent.width
                        height: axisStart.implicitHeight
                        AxisText { id: axisStart; anchors.left: parent.left; anchors.leftMargin: 42; text: story.duration(0) }
                        AxisText { anchors.horizontalCenter: parent.horizontalCenter; anchors.horizontalCenterOffset: 21; text: story.duration(story.length / 2) }
                        AxisText { anchors.right: parent.right; text: story.duration(story.length) }
                    }
                }
                Slider {
                    id: scrubber
                    objectName: "storyScrubber"
                    width: parent.width
                    visible: story.model.hasPart && !story.model.talk && story.model.layeredCount === 0
                    from: 0
                    to: 1
                    value: story.length < 1 ? 0 : Math.min(1, Math.max(0, story.position) / story.length)
                    Accessible.name: L10n.tr("Position")
                    onMoved: story.model.skip(value * story.length - Math.max(0, story.position))
                    background: Rectangle {
                        x: scrubber.leftPadding
                        y: scrubber.topPadding + scrubber.availableHeight / 2 - 2
                        width: scrubber.availableWidth
                        height: 4
                        radius: 2
                        color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.12)
                        Rectangle {
                            width: scrubber.visualPosition * parent.width
                            height: 4
                            radius: 2
                            color: story.tint
                        }
                    }
                    handle: Rectangle {
                        x: scrubber.leftPadding + scrubber.visualPosition * (scrubber.availableWidth - 14)
                        y: scrubber.topPadding + scrubber.availableHeight / 2 - 7
                        width: 14
                        height: 14
                        radius: 7
                        color: story.tint
                    }
                }
            }
        }
        KivoText {
            visible: story.model.talk
            text: "WHO SPOKE"
            font.family: KivoTheme.labelSmall.font.family
            font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
            font.weight: Font.DemiBold
            font.letterSpacing: 0.6
            color: KivoTheme.onSurfaceVariant
        }
        TalkShares {
            width: parent.width
            visible: story.model.talk
            shares: story.model.shares
            voices: story.model.voices
            silence: story.model.silenceText
            tint: story.tint
        }
        TranscriptPanel {
            width: parent.width
            visible: story.model.hasPart
            kind: "conference"
            transcriptId: story.model.recordingId
            voices: story.model.voices
            position: story.position
            playing: story.model.playing
            openable: true
            onOpened: story.conversationAsked()
        }
    }

    component AxisText: Text {
        textFormat: Text.PlainText
        font.family: KivoTheme.labelSmall.font.family
        font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
        color: KivoTheme.onSurfaceVariant
    }

    component StoryChip: AbstractButton {
        id: chip
        property string label
        property bool translated: true
        property string tooltip
        property bool selected: false
        signal tapped()
        implicitHeight: 32
        implicitWidth: chipText.implicitWidth + 28
        checkable: false
        Accessible.role: Accessible.CheckBox
        Accessible.checkable: true
        Accessible.checked: selected
        Accessible.name: chipText.text
        onClicked: chip.tapped()
        ToolTip.visible: tooltip !== "" && hovered
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.tr(chip.tooltip) }
        background: Rectangle {
            radius: 16
            color: chip.selected ? Qt.rgba(story.tint.r, story.tint.g, story.tint.b, 0.16)
                                 : (chip.hovered ? KivoTheme.surfaceContainerHighest : KivoTheme.surfaceContainerHigh)
            border.width: 1
            border.color: chip.selected ? Qt.rgba(story.tint.r, story.tint.g, story.tint.b, 0.5) : "transparent"
            Behavior on color { ColorAnimation { duration: 160 } }
        }
        contentItem: Text {
            id: chipText
            textFormat: Text.PlainText
            text: { L10n.language; return chip.translated ? L10n.tr(chip.label) : chip.label }
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: KivoTheme.labelLarge.font.family
            font.pixelSize: KivoTheme.scaled(13)
            font.weight: Font.DemiBold
            color: chip.selected ? story.tint : KivoTheme.onSurface
        }
    }
}
