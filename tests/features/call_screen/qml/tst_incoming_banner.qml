import QtQuick
import QtTest
import Kivo.CallScreen
import Kivo.Testing

Item {
    id: root
    width: 380
    height: 300

    Component {
        id: bannerComponent
        IncomingBanner { width: root.width; height: root.height }
    }

    TestCase {
        name: "IncomingBanner"
        when: windowShown
        visible: true

        property var heights: []

        function show(calls) {
            FakeCalls.show(calls)
            FakeCalls.clearOps()
            heights = []
            const banner = createTemporaryObject(bannerComponent, root, { fit: h => heights.push(h) })
            verify(banner)
            return banner
        }

        function test_heightsReported_data() {
            return [
                { tag: "alone", calls: [{ id: "c", phase: "active" }], height: 72 },
                { tag: "ringing in beside a held call", height: 129,
                  calls: [{ id: "c", direction: "incoming", phase: "ringing" }, { id: "h", phase: "active", held: true },
                          { id: "w", direction: "incoming", phase: "ringing" }] },
                { tag: "two held calls", height: 186,
                  calls: [{ id: "c", phase: "active" }, { id: "h", phase: "active", held: true }, { id: "d", phase: "dialing" }] },
                { tag: "ended", height: 72,
                  calls: [{ id: "c", phase: "ended" }, { id: "h", phase: "active", held: true }] },
            ]
        }
        function test_heightsReported(data) {
            show(data.calls)
            tryVerify(() => heights.length > 0)
            compare(heights[heights.length - 1], data.height)
        }

        function test_noticeAndWaitingCallGrowTheBannerAndEndingShrinksIt() {
            const banner = show([{ id: "c", phase: "active" }, { id: "w", direction: "incoming", phase: "ringing" }])
            FakeCalls.notice("Couldn't merge the calls. Try again.")
            tryVerify(() => heights[heights.length - 1] === 218)
            verify(banner.model.pulses)
            FakeCalls.show([{ id: "c", phase: "ended" }])
            tryVerify(() => heights[heights.length - 1] === 72)
        }

        function test_noCallNoReport() {
            show([])
            let later = false
            Qt.callLater(() => later = true)
            tryVerify(() => later)
            compare(heights.length, 0)
        }

        function test_buttons() {
            const banner = show([{ id: "c", phase: "active", number: "1203" }])
            banner.model.toggleMute()
            banner.model.toggleHold()
            compare(FakeCalls.ops, ["muted c 1", "held c 1"])
            tryVerify(() => banner.model.muted && banner.model.held)
        }
    }
}
