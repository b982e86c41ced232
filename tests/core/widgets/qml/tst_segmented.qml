import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// The segmented control: segment 0 at the start edge, a tap reports a new segment only, and
// switching the look keeps the selection. The glass look goes through the shell's tab bar
// once one is set, with the tabs in screen order.
Item {
    id: test
    width: 400
    height: 200

    TestCase {
        name: "GlassSegmented"
        when: windowShown

        Component {
            id: segmentedComponent
            GlassSegmented { width: 300; height: 32; labels: ["A", "B", "C"] }
        }

        // A stand-in for the shell's loupe tab bar: it only records what it is given.
        Component {
            id: fakeTabBar
            Item {
                objectName: "fakeTabBar"
                property var tabs: []
                property int selectedPosition: -1
                property color selectedLabelColor
                property color labelColor
                property color tint
                property bool rightToLeft: false
                signal positionPicked(int position)
                // What it was made with: a real bar rests there before it draws.
                property var startTabs: []
                property int startPosition: -1
                Component.onCompleted: {
                    startTabs = tabs
                    startPosition = selectedPosition
                }
            }
        }

        // A page laid out right to left, as every page is in Persian.
        Component {
            id: mirroredPage
            Item {
                property alias control: control
                width: 300
                height: 40
                LayoutMirroring.enabled: true
                LayoutMirroring.childrenInherit: true
                GlassSegmented {
                    id: control
                    anchors.fill: parent
                    labels: ["Details", "Recordings"]
                    selected: 0
                }
            }
        }

        function make(props) {
            const s = createTemporaryObject(segmentedComponent, test, props)
            const picks = []
            s.picked.connect(i => picks.push(i))
            return { control: s, picks: picks }
        }
        function segmentAt(control, position) { return findChild(control, "segment" + position) }

        function cleanup() {
            KivoGlass.segmentedTabBar = null
            KivoTest.setGlass(true)
        }

        function test_rightToLeftShowsTheLastFirstAndMapsBack() {
            const m = make({ selected: 0 })
            m.control.LayoutMirroring.enabled = true
            tryVerify(() => segmentAt(m.control, 0) !== null)
            compare(segmentAt(m.control, 0).modelData.label, "C")
            compare(segmentAt(m.control, 2).modelData.label, "A")
            const thumb = findChild(m.control, "thumb")
            tryVerify(() => Math.abs(thumb.x - (2 + 2 * thumb.width)) < 0.5, 1000, "the thumb on A, at the right")
            mouseClick(segmentAt(m.control, 0))
            compare(m.picks, [2])
        }

        // Made in a right-to-left page, the highlight is under the selected label (at the right)
        // from the start; the bar that draws the glass look is made with the selection rather than
        // given it once complete, which sprang it over from the left label.
        function test_rightToLeftTheHighlightStartsUnderTheSelectedLabel_data() {
            return [{ tag: "glass", glass: true }, { tag: "plain", glass: false }]
        }
        function test_rightToLeftTheHighlightStartsUnderTheSelectedLabel(data) {
            KivoTest.setGlass(data.glass)
            if (data.glass)
                KivoGlass.segmentedTabBar = fakeTabBar
            const control = createTemporaryObject(mirroredPage, test).control
            if (data.glass) {
                const bar = findChild(control, "fakeTabBar")
                verify(bar)
                compare(bar.startTabs.map(t => t.label), ["Recordings", "Details"])
                compare(bar.startPosition, 1)
                compare([bar.width, bar.height], [300, 40], "the bar fills the control")
                return
            }
            const label = segmentAt(control, 1)
            compare(label.modelData.label, "Details")
            const thumb = findChild(control, "thumb")
            const from = thumb.mapToItem(control, 0, 0).x
            const labelFrom = label.mapToItem(control, 0, 0).x
            verify(from <= labelFrom + 0.5 && from + thumb.width >= labelFrom + label.width - 0.5,
                   `the thumb ${from}..${from + thumb.width} covers the label ${labelFrom}..${labelFrom + label.width}`)
        }

        function test_aTapOnTheSelectedSegmentReportsNothing_data() {
            return [{ tag: "glass", glass: true }, { tag: "plain", glass: false }]
        }
        function test_aTapOnTheSelectedSegmentReportsNothing(data) {
            KivoTest.setGlass(data.glass)
            const m = make({ selected: 1 })
            mouseClick(segmentAt(m.control, 1))
            compare(m.picks, [])
            mouseClick(segmentAt(m.control, 2))
            compare(m.picks, [2])
        }

        function test_theLoupeTabBarGetsTheTabsInScreenOrderWithBadges() {
            KivoGlass.segmentedTabBar = fakeTabBar
            const m = make({ selected: 0, badges: [3] })
            m.control.LayoutMirroring.enabled = true
            const bar = findChild(m.control, "fakeTabBar")
            verify(bar)
            compare(bar.tabs.map(t => t.label), ["C", "B", "A"])
            compare(bar.tabs.map(t => t.badge), [0, 0, 3])
            compare(bar.selectedPosition, 2)
            verify(bar.rightToLeft, "badges go before their labels")
            bar.positionPicked(0)
            compare(m.picks, [2])
            bar.positionPicked(2)
            compare(m.picks, [2], "the selected segment is not reported")
            KivoTest.setGlass(false)
            tryVerify(() => !findChild(m.control, "fakeTabBar"), 1000, "the plain look")
            verify(findChild(m.control, "track"))
            compare(m.control.selected, 0)
        }

        // The plain look draws the counts too, and a screen reader hears each segment as the glass
        // bar's tabs are heard: a page tab named with its count, the chosen one selected.
        function test_thePlainLookShowsBadgesAndSpeaksPageTabs() {
            KivoTest.setGlass(false)
            const m = make({ selected: 1, badges: [0, 3, 120] })
            tryVerify(() => segmentAt(m.control, 2) !== null)
            const badges = [0, 1, 2].map(i => findChild(m.control, "segmentBadge" + i))
            compare(badges.map(b => b.visible), [false, true, true])
            compare(badges.map(b => b.text), ["", "3", "99+"])
            const label = segmentAt(m.control, 2).contentItem
            // The words are centred in the room the badge leaves them; the badge follows them.
            const wordsEnd = label.x + (label.width - label.rightPadding + label.contentWidth) / 2
            verify(badges[2].x >= wordsEnd - 0.5, "the badge sits after its label")
            verify(badges[2].x <= wordsEnd + 12, "the badge stands beside its label, not at the segment's end")
            const segments = [0, 1, 2].map(i => segmentAt(m.control, i))
            compare(segments.map(s => s.Accessible.role), [Accessible.PageTab, Accessible.PageTab, Accessible.PageTab])
            compare(segments.map(s => s.Accessible.name), ["A", "B, 3", "C, 120"])
            compare(segments.map(s => s.Accessible.selected), [false, true, false])
        }

        function test_withoutTheShellsTabBarTheGlassLookDrawsThePlainControl() {
            KivoTest.setGlass(true)
            const m = make({ selected: 2 })
            verify(findChild(m.control, "track"))
            const thumb = findChild(m.control, "thumb")
            tryVerify(() => Math.abs(thumb.x - (2 + 2 * thumb.width)) < 0.5)
            KivoTest.setGlass(false)
            tryVerify(() => Math.abs(findChild(m.control, "thumb").x - (2 + 2 * thumb.width)) < 0.5, 1000, "keeps the selection")
        }
    }
}
