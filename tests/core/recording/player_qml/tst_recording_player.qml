import QtQuick
import QtTest
import Kivo.Recording
import Kivo.Test
import Kivo.L10n

// The player's controls drive the one engine (fake players that load at once and are 95 s
// long): play and pause, a scrub that seeks only where it lets go, the rate's cycle, the sides,
// and the mirrored lanes of a right-to-left layout.
Item {
    id: root
    width: 520
    height: 600

    // Each test takes calls of its own: the engine outlives the tests of this file.
    function twoSides(id) { return { id: id, number: "105", direction: "inbound", duration: 60, recordings: ["mixed", "in", "out"] } }
    function oneSide(id) { return { id: id, number: "0912", direction: "outbound", duration: 60, recordings: ["mixed"] } }

    Component {
        id: slimComponent
        RecordingPlayer { width: 400; slim: true; title: "Reza" }
    }
    Component {
        id: fullComponent
        RecordingPlayer { width: 400; title: "Reza" }
    }
    Component {
        id: mirroredComponent
        Item {
            property alias player: mirrored
            width: 400
            height: 100
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            RecordingPlayer { id: mirrored; width: 400; slim: true; title: "Reza" }
        }
    }

    TestCase {
        name: "RecordingPlayer"
        when: windowShown
        visible: true

        function logSince(start) { return PlayersLog.lines().slice(start) }

        function test_the_play_button_plays_and_pauses() {
            const player = createTemporaryObject(slimComponent, root, { call: root.oneSide("c-play") })
            const m = player.model
            verify(!m.live)
            compare(m.remainingText, "1:00", "the call's own length, without a minus, until it plays")
            const start = PlayersLog.lines().length
            mouseClick(findChild(player, "slimPlay"))
            tryVerify(() => m.playing, 3000, "a slim player opens its call and plays")
            verify(logSince(start).indexOf("rec-c-play play") >= 0)
            compare(m.remainingText, "-1:35", "the player's own length, counting down")
            mouseClick(findChild(player, "slimPlay"))
            tryVerify(() => !m.playing)
            verify(logSince(start).indexOf("rec-c-play pause") >= 0)
        }

        function test_a_scrub_seeks_where_it_lets_go() {
            const player = createTemporaryObject(fullComponent, root, { call: root.twoSides("c-scrub") })
            const m = player.model
            tryVerify(() => m.live, 3000, "a full player opens its call on its first frame")
            tryVerify(() => m.ready, 3000, "ready, not: " + m.error + " loading " + m.loading)
            verify(!m.playing, "without autoplay it waits")
            const lanes = findChild(player, "recordingLanes")
            const start = PlayersLog.lines().length
            mousePress(lanes, lanes.width / 2, lanes.height / 2)
            verify(m.dragging)
            compare(m.shownText, L10n.formatDuration(47.5))
            verify(findChild(player, "scrubBubble").visible)
            mouseMove(lanes, lanes.width / 4, lanes.height / 2)
            compare(m.shownText, L10n.formatDuration(23.75))
            compare(logSince(start).filter(l => l.indexOf("seek") >= 0).length, 0, "nothing moves while scrubbing")
            mouseRelease(lanes, lanes.width / 4, lanes.height / 2)
            verify(!m.dragging)
            compare(logSince(start), ["rec-c-scrub seek 23750"])
            fuzzyCompare(m.progress, 0.25, 0.001)
        }

        // A long press on the slim player's lanes opens the recording sheet; it never seeks.
        function test_a_long_press_on_the_lanes_opens_the_sheet() {
            const player = createTemporaryObject(slimComponent, root, { call: root.twoSides("c-hold") })
            const lanes = findChild(player, "recordingLanes")
            const start = PlayersLog.lines().length
            const sheet = () => findChild(root.Window.window.contentItem, "kivoSheet")
            mousePress(lanes, lanes.width / 2, lanes.height / 2)
            tryVerify(() => sheet() && sheet().opened, 5000, "the held press opens the sheet")
            mouseRelease(lanes, lanes.width / 2, lanes.height / 2)
            verify(!player.model.dragging)
            compare(logSince(start).filter(l => l.indexOf("rec-c-hold seek") >= 0), [], "the slim player did not seek")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet() || !sheet().visible, 3000, "the sheet goes")
        }

        function test_the_rate_cycles_and_the_sides_switch() {
            const player = createTemporaryObject(fullComponent, root, { call: root.twoSides("c-rate") })
            const m = player.model
            tryVerify(() => m.live && m.ready, 3000)
            const rate = findChild(player, "rateButton")
            const rates = []
            for (let i = 0; i < 4; ++i) {
                rates.push(m.rateText)
                mouseClick(rate)
            }
            compare(rates, ["1×", "1.5×", "2×", "1×"])
            compare(m.channel, "mixed")
            compare(m.inName, "Them")
            compare(m.outName, "You")
            mouseClick(findChild(player, "channel-out"))
            tryCompare(m, "channel", "out")
            mouseClick(findChild(player, "channel-mixed"))
            tryCompare(m, "channel", "mixed")
        }

        function test_a_side_of_a_call_not_yet_open_opens_it_first() {
            const other = createTemporaryObject(slimComponent, root, { call: root.oneSide("c-other") })
            mouseClick(findChild(other, "slimPlay"))
            tryVerify(() => other.model.playing, 3000)
            const m = createTemporaryObject(slimComponent, root, { call: root.twoSides("c-side") }).model
            verify(!m.live)
            compare(m.channel, "mixed", "the first recorded side while resting")
            m.switchChannel("in")
            tryCompare(m, "channel", "in")
            verify(m.live, "the engine holds this call now")
            verify(!other.model.live && !other.model.playing, "the other call's player rests again")
        }

        function test_the_mirrored_lanes_measure_from_the_right() {
            const box = createTemporaryObject(mirroredComponent, root, { })
            box.player.call = root.oneSide("c-mirror")
            const lanes = findChild(box.player, "recordingLanes")
            const m = box.player.model
            mousePress(lanes, lanes.width - 2, lanes.height / 2)
            verify(m.progress < 0.02, "near the right edge is near the start")
            mouseRelease(lanes, lanes.width - 2, lanes.height / 2)
            tryVerify(() => m.live, 3000, "a scrub on a call not yet open loads it there, without playing")
            verify(!m.playing)
        }
    }
}
