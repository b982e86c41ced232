import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.LiquidTabs
import Kivo.Test

// The glass segmented control drawn with the loupe tab bar: labels only, 40 high, the
// selected segment under the loupe, a click reports a newly picked segment once, and in
// right-to-left text segment 0 stands at the right.
Item {
    id: test
    width: 400
    height: 200

    Component {
        id: loupeBar
        SegmentedLoupeBar {}
    }
    // A page laid out right to left, as every page is in Persian.
    Component {
        id: mirroredPage
        Item {
            width: 306
            height: 40
            LayoutMirroring.enabled: true
            LayoutMirroring.childrenInherit: true
            GlassSegmented {
                anchors.fill: parent
                labels: ["Details", "Recordings"]
                selected: 0
            }
        }
    }

    TestCase {
        name: "SegmentedLoupe"
        when: windowShown

        Component {
            id: segmentedComponent
            GlassSegmented { width: 306; labels: ["All", "Missed", "Voicemail"]; badges: [0, 12, 0] }
        }

        function init() {
            KivoTest.setGlass(true)
            KivoGlass.segmentedTabBar = loupeBar
        }
        function cleanup() { KivoGlass.segmentedTabBar = null }

        function make(props) {
            const s = createTemporaryObject(segmentedComponent, test, props)
            const picks = []
            s.picked.connect(i => picks.push(i))
            const bar = findChild(s, "segmentedLoupeBar")
            verify(bar)
            return { s: s, bar: bar, picks: picks }
        }
        // 3 of padding, then slots of 100.
        function centre(position) { return 3 + 100 * position + 50 }

        function test_labels_only_forty_high_with_the_selection_under_the_loupe() {
            const t = make({ selected: 1 })
            compare(t.s.height, 40)
            compare(t.bar.height, 40)
            compare(t.bar.iconSize, 0)
            compare(t.bar.labelSize, 13.5)
            compare(t.bar.tabs.map(x => x.label), ["All", "Missed", "Voicemail"])
            compare(findChild(t.bar, "loupeTabBarState").selected, 1)
            compare(findChild(t.bar, "tab1").Accessible.name, "Missed, 12")
        }

        function test_a_click_reports_a_new_segment_once() {
            const t = make({ selected: 0 })
            mouseClick(t.bar, centre(0), 20)
            compare(t.picks, [])
            mouseClick(t.bar, centre(2), 20)
            compare(t.picks, [2])
        }

        // Made in a right-to-left page, the selection rests under its label, at the right, from
        // the start: it does not spring over from the left label, caught half way in a picture.
        function test_right_to_left_the_selection_starts_at_rest_under_its_label() {
            const page = createTemporaryObject(mirroredPage, test)
            const bar = findChild(page, "segmentedLoupeBar")
            verify(bar)
            const state = findChild(bar, "loupeTabBarState")
            verify(!state.moving, "the selection is moving")
            const tab = findChild(bar, "tab1")
            compare(tab.Accessible.name, "Details")
            const label = findChild(tab, "tabLabel")
            const row = findChild(bar, "plainRow")
            const from = label.mapToItem(row, 0, 0).x
            const rect = bar.selection.rect
            verify(rect.x <= from && rect.x + rect.width >= from + label.width,
                   `the selection ${rect.x}..${rect.x + rect.width} covers the label ${from}..${from + label.width}`)
        }

        function test_right_to_left_segment_zero_stands_at_the_right() {
            const t = make({ selected: 0 })
            t.s.LayoutMirroring.enabled = true
            compare(t.bar.tabs.map(x => x.label), ["Voicemail", "Missed", "All"])
            compare(findChild(t.bar, "loupeTabBarState").selected, 2)
            mouseClick(t.bar, centre(0), 20)
            compare(t.picks, [2])
        }
    }
}
