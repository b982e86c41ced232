import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// Section scrolling and the panel header: when a list counts as scrolled, what clears it,
// the way back to the top, and how the header follows it.
Item {
    id: test
    width: 400
    height: 600

    TestCase {
        name: "SectionScroll"
        when: windowShown

        Component {
            id: sectionComponent
            SectionScroll {
                id: scroll
                width: 400
                height: 600
                section: "calls"
                property alias list: list
                property alias header: header
                ListView {
                    id: list
                    anchors.fill: parent
                    topMargin: 88
                    model: 400
                    delegate: Rectangle { width: 400; height: 40 }
                    header: ListView {
                        width: 400
                        height: 40
                        orientation: ListView.Horizontal
                        model: 40
                        delegate: Rectangle { width: 60; height: 40 }
                    }
                }
                ListView {
                    id: tabsRow
                    width: 400
                    height: 30
                    orientation: ListView.Horizontal
                    model: 30
                    delegate: Rectangle { width: 80; height: 30 }
                }
                PanelHeader {
                    id: header
                    title: "Calls"
                }
            }
        }
        Component {
            id: loneHeader
            PanelHeader { width: 400; title: "Calls" }
        }

        function start(list) { return list.originY - list.topMargin }

        function test_thresholdsAndHysteresis() {
            const s = createTemporaryObject(sectionComponent, test)
            const list = s.list
            verify(!s.scrolled)
            const steps = [[41, true], [20, true], [7, false], [30, false], [41, true]]
            for (const [d, expected] of steps) {
                list.contentY = start(list) + d
                compare(s.scrolled, expected, "at " + d)
            }
        }

        function test_aNewSectionClearsScrolled() {
            const s = createTemporaryObject(sectionComponent, test)
            s.list.contentY = start(s.list) + 200
            verify(s.scrolled)
            s.section = "contacts"
            verify(!s.scrolled, "cleared though the list below is still scrolled")
            s.list.contentY += 10
            verify(s.scrolled, "until the next scroll")
        }

        function test_horizontalListsNeverChangeScrolled() {
            const s = createTemporaryObject(sectionComponent, test)
            const tabs = s.children[1]
            tabs.contentX = 500
            verify(!s.scrolled)
            s.list.contentY = start(s.list) + 200
            verify(s.scrolled)
            tabs.contentX = 0
            tabs.contentY = -40
            verify(s.scrolled)
        }

        function test_toTopJumpsThenAnimates() {
            const s = createTemporaryObject(sectionComponent, test)
            const list = s.list
            list.contentY = start(list) + 5000
            const seen = []
            const record = () => seen.push(list.contentY - start(list))
            list.contentYChanged.connect(record)
            s.header.SectionScroll.toTop()
            compare(seen[0], 720, "1.2 viewports of 600")
            tryVerify(() => Math.abs(list.contentY - start(list)) < 0.5, 2000)
            verify(seen.length > 3, "animated from there")
            list.contentYChanged.disconnect(record)
        }

        function test_headerFollowsScrolledAndScrollsBackOnATap() {
            const s = createTemporaryObject(sectionComponent, test)
            const h = s.header
            const title = findChild(h, "titleArea")
            tryCompare(h, "centring", 0)
            compare(title.x, 0, "the large title at the start edge")
            mouseClick(title)
            s.list.contentY = start(s.list) + 300
            verify(h.scrolled)
            tryCompare(h, "centring", 1)
            fuzzyCompare(title.x + title.width / 2, (h.width - 32) / 2, 0.5)
            mouseClick(title)
            tryVerify(() => Math.abs(s.list.contentY - start(s.list)) < 0.5, 2000)
            verify(!h.scrolled)
        }

        function test_headerOutsideASectionStaysLargeAndIgnoresTaps() {
            const h = createTemporaryObject(loneHeader, test)
            verify(!h.scrolled)
            const title = findChild(h, "titleArea")
            mouseClick(title)
            compare(h.centring, 0)
            compare(h.topPad, 24)
        }

        function test_glassCapsuleGrowsLateAndGoesAtOnce() {
            KivoTest.setGlass(true)
            const wrapped = createTemporaryQmlObject(`
                import QtQuick; import Kivo.Widgets
                SectionScroll {
                    width: 400; height: 600
                    property alias list: list
                    property alias header: header
                    ListView { id: list; anchors.fill: parent; model: 200; delegate: Rectangle { width: 400; height: 40 } }
                    GlassHeaderStyle { liquid: true; width: 400; PanelHeader { id: header; title: "Calls" } }
                }`, test)
            const h = wrapped.header
            verify(h.liquid)
            const capsule = findChild(h, "capsule")
            verify(!capsule.visible)
            wrapped.list.contentY = 300
            verify(capsule.visible)
            compare(h.capsule, 0, "grows in only during the last part")
            tryCompare(h, "capsule", 1)
            wrapped.list.contentY = 0
            verify(!capsule.visible, "hidden at once on the way back")
        }

        function test_openHeaderMenuFadesTheScrolledTitle() {
            const s = createTemporaryObject(sectionComponent, test)
            const title = findChild(s.header, "titleArea")
            KivoKit.headerMenuOpen = true
            tryCompare(title, "opacity", 1)
            s.list.contentY = start(s.list) + 300
            tryCompare(title, "opacity", 0)
            KivoKit.headerMenuOpen = false
            tryCompare(title, "opacity", 1)
        }
    }
}
