import QtQuick
import QtTest
import Kivo.CallScreen
import Kivo.Testing
import Kivo.Test
import Kivo.Widgets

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

        // In its window the banner keeps a clear margin for its shadow: the rounded card and
        // its rows lie inside it, and the height it asks for is still the rows' alone.
        function test_theCardLiesInsideTheShadowMargin_data() {
            return [{ tag: "glass", glass: true }, { tag: "plain", glass: false }]
        }
        property var glassBefore: null
        function cleanup() {
            if (glassBefore !== null)
                KivoTest.setGlass(glassBefore)
            glassBefore = null
        }
        function test_theCardLiesInsideTheShadowMargin(data) {
            glassBefore = KivoGlass.useLiquidGlass
            KivoTest.setGlass(data.glass)
            FakeCalls.show([{ id: "c", direction: "incoming", phase: "ringing", number: "1203" }])
            heights = []
            const banner = createTemporaryObject(bannerComponent, root,
                { fit: h => heights.push(h), shadowInset: 16 })
            tryVerify(() => heights.length > 0)
            // A window a moment taller than the rows: the card is as tall as the rows.
            const rowsHeight = heights[heights.length - 1]
            verify(rowsHeight >= 72 && rowsHeight < banner.height - 32)
            const card = findChild(banner, "bannerCard")
            compare(Qt.rect(card.x, card.y, card.width, card.height), Qt.rect(16, 16, banner.width - 32, rowsHeight))
            compare(banner.radius, 24)
            for (const name of ["bannerDecline", "bannerAnswer"]) {
                const button = findChild(banner, name)
                const at = button.mapToItem(card, 0, 0)
                verify(at.x >= 0 && at.y >= 0 && at.x + button.width <= card.width && at.y + button.height <= 72, name)
            }
        }

        function test_noticeAndWaitingCallGrowTheBannerAndEndingShrinksIt() {
            const banner = show([{ id: "c", phase: "active" }, { id: "w", direction: "incoming", phase: "ringing" }])
            FakeCalls.notice("Couldn't merge the calls. Try again.")
            tryVerify(() => heights[heights.length - 1] === 218)
            verify(banner.model.pulses)
            FakeCalls.show([{ id: "c", phase: "ended" }])
            tryVerify(() => heights[heights.length - 1] === 72)
        }

        // While a call rings in the banner pulses, but its words never fade: "Incoming call" in
        // green stays as legible as the name under it.
        function test_aRingingCallsWordsStayWholeWhileItPulses() {
            const banner = show([{ id: "c", direction: "incoming", phase: "ringing", number: "1203" }])
            verify(banner.model.pulses)
            tryVerify(() => banner.pulse < 0.9, 3000, "the pulse runs")
            const texts = []
            const walk = item => {
                if (item.text !== undefined && item.visible && item.text !== "")
                    texts.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(banner)
            verify(texts.some(t => t.text === banner.model.statusLine), "the status line is there")
            for (const t of texts) {
                let opacity = 1
                for (let p = t; p && p !== banner; p = p.parent)
                    opacity *= p.opacity
                compare(opacity, 1, t.text)
            }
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

        // Every visible capsule of the banner, and the text of one.
        function capsules(item, found) {
            if (item.glyph !== undefined && item.tint !== undefined && item.visible)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                capsules(item.children[i], found)
            if (item.contentItem)
                capsules(item.contentItem, found)
            return found
        }
        function textOf(item) {
            if (item.text !== undefined && item.font !== undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = textOf(item.children[i])
                if (found)
                    return found
            }
            return null
        }

        function test_heldRowCapsulesKeepTheirLabels() {
            const banner = show([{ id: "c", phase: "active", number: "1203", sipCallId: "a" },
                                 { id: "h", phase: "active", held: true, number: "1204", sipCallId: "b" }])
            tryVerify(() => capsules(banner, []).length === 2, 2000, "Merge and Swap: " + capsules(banner, []).length)
            for (const capsule of capsules(banner, [])) {
                const text = textOf(capsule.contentItem)
                compare(text.text, capsule.label)
                verify(text.width >= text.implicitWidth - 0.5, capsule.label + " cut to " + text.width)
            }
        }
    }
}
