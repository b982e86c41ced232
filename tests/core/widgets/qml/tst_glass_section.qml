import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Widgets
import Kivo.Test

// Section pages: the floating header and the inset it publishes, the plain column, sections
// nested in another's body, and the fade under the header.
Item {
    id: test
    width: 400
    height: 600

    // The app's scroll behaviour gives the section's list its bar.
    KivoScrollBehavior {}

    Component {
        id: sectionComponent
        GlassSection {
            id: section
            property real headerSize: 60
            property real bodyInset: -1
            property bool bodyLiquidHeader: false
            property Component inner: null
            width: 400
            height: 600
            header: Rectangle {
                objectName: "headerView"
                implicitHeight: section.headerSize
                readonly property bool liquid: GlassHeaderStyle.liquid
                color: "gray"
            }
            body: Item {
                objectName: "bodyView"
                readonly property real inset: FloatingHeader.height
                Loader {
                    anchors.fill: parent
                    sourceComponent: section.inner
                }
            }
        }
    }
    Component {
        id: innerSection
        GlassSection {
            objectName: "innerSection"
            anchors.fill: parent
            header: Rectangle { objectName: "innerHeader"; implicitHeight: 40; color: "silver" }
            body: Item { objectName: "innerBody"; readonly property real inset: FloatingHeader.height }
        }
    }

    Component {
        id: scrolledSection
        SectionScroll {
            width: 400
            height: 600
            GlassSection {
                objectName: "scrolledSection"
                anchors.fill: parent
                header: Rectangle { implicitHeight: 56; color: "gray" }
                body: ListView {
                    objectName: "sectionList"
                    topMargin: FloatingHeader.height
                    model: 50
                    delegate: Rectangle { width: 400; height: 40 }
                }
            }
        }
    }

    TestCase {
        name: "GlassSection"
        when: windowShown

        function init() { KivoTest.setGlass(true) }

        function makeSection(properties) {
            const s = createTemporaryObject(sectionComponent, test, properties || {})
            verify(s)
            tryVerify(() => s.shown, 2000, "shown from the first measurement")
            return s
        }

        function test_bodyScrollsUnderTheFloatingHeader() {
            const s = makeSection()
            compare(s.opacity, 1)
            const body = findChild(s, "bodyView")
            tryCompare(body, "inset", 60)
            compare(body.mapToItem(s, 0, 0).y, 0, "the body fills the page")
            compare(body.height, 600)
            verify(findChild(s, "headerView").liquid, "headers inside are drawn in glass")
        }

        function test_plainLookIsAColumnAndPublishesNothing() {
            KivoTest.setGlass(false)
            const s = createTemporaryObject(sectionComponent, test)
            const body = findChild(s, "bodyView")
            tryCompare(body, "y", 0)
            tryVerify(() => body.mapToItem(s, 0, 0).y === 60, 2000, "the body sits below the header")
            compare(body.height, 540)
            compare(body.inset, 0)
            verify(!findChild(s, "headerView").liquid)
        }

        function test_switchingTheGlassOffTurnsTheLayoutIntoAColumnAtOnce() {
            const s = makeSection()
            const body = findChild(s, "bodyView")
            tryCompare(body, "inset", 60)
            KivoTest.setGlass(false)
            compare(body.inset, 0)
            compare(body.mapToItem(s, 0, 0).y, 60)
        }

        function test_aNestedSectionContinuesTheOuterHeader() {
            const s = makeSection({ inner: innerSection })
            const inner = findChild(s, "innerSection")
            tryVerify(() => inner && inner.shown)
            verify(inner.nested)
            const innerHeader = findChild(inner, "innerHeader")
            tryVerify(() => innerHeader.mapToItem(s, 0, 0).y === 60, 2000, "right under the outer header")
            const innerBody = findChild(inner, "innerBody")
            tryCompare(innerBody, "inset", 100, 2000, "the outer inset plus its own")
            s.headerSize = 80
            tryVerify(() => innerHeader.mapToItem(s, 0, 0).y === 80, 2000, "and follows it as it grows")
            tryCompare(innerBody, "inset", 120)
            verify(!findChild(inner, "edgeFade").visible, "a nested section has no fade of its own")
        }

        function test_theFadeShowsOnlyWhileTheListIsScrolled() {
            const scroller = createTemporaryObject(scrolledSection, test)
            const s = findChild(scroller, "scrolledSection")
            tryVerify(() => s.shown)
            const fade = findChild(s, "edgeFade")
            const list = findChild(s, "sectionList")
            verify(!fade.shown)
            list.contentY = 300
            tryVerify(() => fade.shown)
            list.contentY = -list.topMargin
            tryVerify(() => !fade.shown)
        }

        // Rows already there when the section is made (a list whose data was loaded before)
        // lay out before the header is measured: once it is, the first row sits below it.
        function test_aListWithItsRowsAtOnceStartsBelowTheHeader() {
            const scroller = createTemporaryObject(scrolledSection, test)
            const s = findChild(scroller, "scrolledSection")
            const list = findChild(s, "sectionList")
            tryVerify(() => s.shown)
            compare(list.topMargin, 56)
            tryCompare(list, "contentY", -56)
            const first = list.itemAtIndex(0)
            verify(first)
            compare(first.mapToItem(s, 0, 0).y, 56)
        }

        function test_theScrollBarStartsBelowTheHeader() {
            const scroller = createTemporaryObject(scrolledSection, test)
            const s = findChild(scroller, "scrolledSection")
            tryVerify(() => s.shown)
            const list = findChild(s, "sectionList")
            tryVerify(() => findChild(list, "kivoScrollBar"), 2000, "the list has the kit's bar")
            const bar = findChild(list, "kivoScrollBar")
            tryCompare(bar, "headerInset", 56)
            KivoTest.setGlass(false)
            tryCompare(bar, "headerInset", 0, 2000, "a plain header is no floating one")
        }

        function test_withoutASectionScrollTheFadeNeverShows() {
            const s = makeSection()
            verify(!s.scrolled)
            verify(!findChild(s, "edgeFade").shown)
        }
    }
}
