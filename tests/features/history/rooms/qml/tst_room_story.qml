import QtQuick
import QtTest
import Kivo.History
import Kivo.Test.Rooms

// The gallery's three-voice room (Ali, Neda and the user, each on a track of their own): the
// story's keys and controls drive the engine's players, and the transcript's preview opens
// the conversation over the room.
Item {
    id: root
    width: 900
    height: 1400

    Component {
        id: offerComponent
        TranscriptPanel { width: 600; kind: "call"; transcriptId: "c-offer" }
    }
    Component {
        id: summaryComponent
        TranscriptPanel { width: 600; kind: "call" }
    }
    Component {
        id: ownLinesComponent
        TranscriptPanel {
            width: 600; kind: "call"; transcriptId: "c-writing"
            voices: [{ id: "p1", name: "", number: "", you: true, heard: true }]
        }
    }
    Component {
        id: pageComponent
        RoomPage { width: 900; height: 1400; roomId: "room-1"; title: "Conference" }
    }

    TestCase {
        name: "RoomStory"
        when: windowShown
        visible: true

        readonly property string lead: "rec-room-rec-1-layers-p1"

        function openStory() {
            const page = createTemporaryObject(pageComponent, root)
            const story = findChild(page, "roomStory")
            tryVerify(() => story && story.visible && story.model.voices.length === 3, 5000, "the three voices are laid out")
            tryVerify(() => story.activeFocus, 2000, "the story takes the keyboard when it shows")
            compare(story.model.layeredCount, 3)
            return { page: page, story: story }
        }
        function heard(story) {
            return story.model.voices.map(v => v.heard)
        }

        function test_voice_keys() {
            const s = openStory()
            keyClick(Qt.Key_4)
            compare(heard(s.story), [true, true, true], "a fourth voice key with three voices does nothing")
            verify(s.story.model.everyoneHeard)

            keyClick(Qt.Key_2)
            compare(heard(s.story), [true, false, true])
            keyClick(Qt.Key_1)
            keyClick(Qt.Key_3)
            compare(heard(s.story), [false, false, true], "the last voice heard stays on")
            keyClick(Qt.Key_3)
            compare(heard(s.story), [false, false, true])
            keyClick(Qt.Key_0)
            verify(s.story.model.everyoneHeard)
        }

        function test_left_at_three_seconds_seeks_to_the_start() {
            const s = openStory()
            keyClick(Qt.Key_Space)
            tryVerify(() => s.story.model.loaded && s.story.model.playing, 5000, "space opens the part in layers and plays: "
                      + s.story.model.loaded + " " + s.story.model.playing + " " + s.story.Window.activeFocusItem)
            verify(FakePlayers.report(lead, 3000))
            tryCompare(s.story.model, "position", 3000)
            FakePlayers.take()
            keyClick(Qt.Key_Left)
            tryCompare(s.story.model, "position", 0)
            verify(FakePlayers.take().indexOf(lead + " restart 0") >= 0, "every layer goes back to the start")
            verify(s.story.model.playing, "the arrows keep playing")

            verify(FakePlayers.report(lead, 1498000))
            tryCompare(s.story.model, "position", 1498000)
            keyClick(Qt.Key_Right)
            tryCompare(s.story.model, "position", 1500000, 2000, "right arrow near the end stops at the end")
        }

        function test_controls() {
            const s = openStory()
            const play = findChild(s.story, "storyPlay")
            const rate = findChild(s.story, "storyRate")
            verify(!rate.visible, "no rate before the part is open")
            mouseClick(play)
            tryVerify(() => s.story.model.playing, 5000)
            tryVerify(() => rate.visible && rate.Accessible.name === "1×")
            mouseClick(rate)
            tryCompare(rate.Accessible, "name", "1.5×")
            mouseClick(findChild(s.story, "storyForward"))
            tryCompare(s.story.model, "position", 15000)
            mouseClick(findChild(s.story, "storyBack"))
            tryCompare(s.story.model, "position", 0)

            // The speaker button of a voice turns it off; the lane goes faint.
            const toggle = findChild(s.story, "voiceToggle")
            const lane = toggle.parent
            verify(toggle.visible)
            mouseClick(toggle)
            compare(s.story.model.voices.filter(v => !v.heard).map(v => v.id), [lane.voice.id])
            tryCompare(lane, "opacity", 0.4)
            mouseClick(play)
            tryVerify(() => !s.story.model.playing, 2000, "the play button pauses")
        }

        function test_the_preview_opens_the_conversation() {
            const s = openStory()
            const preview = findChild(s.page, "transcriptPreview")
            tryVerify(() => preview && preview.visible, 5000, "the done transcript shows as its preview")
            verify(preview.counts.indexOf("7") >= 0, preview.counts)
            mouseClick(preview)
            let conversation = null
            tryVerify(() => (conversation = findChild(s.page, "conversationPage")) !== null, 2000)
            tryCompare(conversation.model, "shown", TranscriptShown.Lines)
            compare(conversation.model.bubbles.length, 7)
            compare(conversation.model.bubbles.filter(b => b.first).length, 6, "Ali's two opening lines are one run")

            conversation.model.query = "plan"
            compare(conversation.model.counterText, "1 of 4")
            conversation.model.step(-1)
            compare(conversation.model.counterText, "4 of 4", "previous from the first wraps to the last")
            conversation.model.query = "zebra"
            compare(conversation.model.counterText, "None")
            verify(!findChild(conversation, "matchNext").enabled)

            // A tap on a bubble plays the part from that line.
            conversation.model.query = ""
            conversation.model.seek(conversation.model.bubbles[2].start)
            tryVerify(() => s.story.model.loaded && s.story.model.playing, 5000)
            tryCompare(s.story.model, "position", 75000)

            // A tap on the chapter bar of the open, paused part only moves its place.
            conversation.model.playPause()
            tryVerify(() => !s.story.model.playing, 2000, "the play control pauses")
            const bar = findChild(conversation, "chapterBar")
            tryVerify(() => !findChild(s.page, "roomPages").busy, 2000, "the page has come in")
            mouseClick(bar, bar.width / 2, bar.height / 2)
            tryVerify(() => Math.abs(s.story.model.position - 750000) < 10000, 2000, "the place moves to the middle: "
                      + s.story.model.position)
            verify(!s.story.model.playing, "and stays paused")
        }

        // A summary still to come says why in the model's words; a summary being written spins.
        // The user's own lines show the user's picture: their name and username, not a "You" initial.
        function test_the_users_lines_show_the_users_picture() {
            const panel = createTemporaryObject(ownLinesComponent, root)
            tryCompare(panel.model, "shown", TranscriptShown.Lines)
            let line = null
            tryVerify(() => (line = findChild(panel, "transcriptLine")) !== null, 3000)
            verify(line.line.you)
            compare(line.you.username, "sara")
            compare(line.you.name, "Sara Ahmadi")
        }

        function test_a_summary_to_come_says_why() {
            const cases = [{ id: "c-writing", title: "Writing the summary…", writing: true },
                           { id: "c-credit", title: "Summary waiting for Kivo AI credit", writing: false },
                           { id: "c-offer", title: "", writing: false }]
            for (const c of cases) {
                const panel = createTemporaryObject(summaryComponent, root, { transcriptId: c.id })
                tryVerify(() => panel.model.shown !== TranscriptShown.Nothing, 3000, c.id + " loads")
                compare(panel.model.summaryRowTitle, c.title, c.id)
                compare(panel.model.summaryWriting, c.writing, c.id)
            }
        }

        // Transcribing is paid from the organisation's wallet: the price shows before the ask.
        function test_transcribe_is_confirmed_with_its_cost() {
            const panel = createTemporaryObject(offerComponent, root)
            tryCompare(panel.model, "shown", TranscriptShown.StateRow)
            compare(panel.model.stateRow.text, "About 1,234,567 toman, from the Kivo AI wallet")
            const alert = () => findChild(root.Window.window.contentItem, "kivoConfirm")
            mouseClick(findChild(panel, "transcriptAction"))
            tryVerify(() => alert() && alert().opened)
            compare(alert().message, "About 1,234,567 toman, from the Kivo AI wallet")
            mouseClick(findChild(alert().contentItem, "cancel"))
            tryVerify(() => !alert())
            verify(!panel.model.asking, "cancelling asks nothing")

            mouseClick(findChild(panel, "transcriptAction"))
            tryVerify(() => alert() && alert().opened)
            mouseClick(findChild(alert().contentItem, "confirm"))
            // The home world's server is never reached: the request is under way, or has
            // already failed with its toast.
            tryVerify(() => panel.model.asking || findChild(root.Window.window.contentItem, "kivoToast"), 5000,
                      "confirming asks the server")
        }
    }
}
