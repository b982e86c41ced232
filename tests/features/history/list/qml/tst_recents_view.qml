import QtQuick
import QtQuick.Templates as T
import QtTest
import Kivo.Navigation
import Kivo.History
import Kivo.Widgets
import Kivo.Test
import Kivo.Test.Panes

// The rows of the fixture's nine calls: the two calls of 0935 111 2233 (one with +98) merged,
// the room's call folded; a click opens the caller in the mounted pane, Escape closes it;
// without a pane the caller opens as a page, which gives the keyboard back as it leaves.
Item {
    id: root
    width: 1000
    height: 700

    Component {
        id: viewComponent
        Row {
            property alias view: recentsView
            property alias pane: callerPane
            RecentsView { id: recentsView; width: 600; height: 700 }
            CallerPane { id: callerPane; width: 360; height: 700 }
        }
    }

    // No pane mounted: the callers open as pages over everything, a stand-in for the search
    // (a field in a popup of its own that stays open) included.
    Component {
        id: pagesComponent
        Item {
            property alias view: pagesView
            property alias pages: callerPages
            property alias search: search
            property alias field: field
            width: 1000
            height: 700
            RecentsView { id: pagesView; width: 600; height: 700 }
            CallerPages { id: callerPages; anchors.fill: parent }
            T.Popup {
                id: search
                x: 620
                width: 300
                height: 60
                focus: true
                closePolicy: T.Popup.NoAutoClose
                contentItem: TextInput { id: field; focus: true }
            }
        }
    }

    Component {
        id: sheetComponent
        CallAgainSheet {}
    }
    Component {
        id: glyphComponent
        Image { asynchronous: false; sourceSize: Qt.size(20, 20) }
    }
    Component {
        id: filterComponent
        Item {
            property alias view: filterView
            property alias button: filterButton
            width: 600
            height: 700
            RecentsView { id: filterView; anchors.fill: parent }
            RecentsFilterButton { id: filterButton; x: 500; y: 20; recents: filterView.model }
        }
    }

    TestCase {
        name: "RecentsView"
        when: windowShown
        visible: true

        // A script error in the views (a name shadowed by a page's own, say) fails the test.
        function init() {
            failOnWarning(/TypeError/)
        }
        function cleanup() {
            KivoTest.releaseClock()
        }

        function rowWithTitle(list, text) {
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const row = list.contentItem.children[i]
                if (row.title !== undefined && row.title.indexOf(text) === 0)
                    return row
            }
            return null
        }

        function test_rows_open_the_caller_in_the_pane() {
            const box = createTemporaryObject(viewComponent, root)
            const list = findChild(box.view, "recentsList")
            tryVerify(() => list.count === 8, 5000, "eight rows: one group of two, the rest single")
            tryVerify(() => rowWithTitle(list, "09351112233") && rowWithTitle(list, "Ali Rezaei"), 5000,
                      "the rows are laid out")
            const group = rowWithTitle(list, "09351112233")
            compare(group.title, "09351112233 (2)")
            verify(group.missed)
            compare(group.subtitle, "")

            const colleague = rowWithTitle(list, "Ali Rezaei")
            verify(colleague)
            compare(colleague.subtitle, "Ext. 105")

            mouseClick(colleague, 120, colleague.height / 2)
            const title = () => findChild(box.pane, "callerTitle")
            tryVerify(() => title() && title().visible && title().text === "Ali Rezaei")
            compare(findChild(box.pane, "callerLine").text, "Ext. 105 · Available")
            tryVerify(() => colleague.selected, 2000, "the open caller's row is selected")
            compare(box.view.model.selectedCallId, "1765000004.4")

            // The pane's moment runs on a held clock: a loaded machine can spend longer than
            // that on the key press alone.
            KivoTest.holdClock()
            keyClick(Qt.Key_Escape)
            tryVerify(() => !colleague.selected, 2000, "closing the pane clears the selection")
            verify(title(), "the page stays while the pane slides away")
            KivoTest.advanceClock(400)
            tryVerify(() => title() === null, 2000, "the held content goes after its moment")
        }

        function test_the_caller_page_lists_the_callers_calls_and_opens_their_history() {
            const box = createTemporaryObject(viewComponent, root)
            const list = findChild(box.view, "recentsList")
            tryVerify(() => rowWithTitle(list, "09351112233"), 5000)
            mouseClick(rowWithTitle(list, "09351112233"), 120, 20)
            const page = () => findChild(box.pane, "callerPage")
            tryVerify(() => page() && page().model.listState === ListState.Rows, 5000, "the caller's calls are listed")
            // Both ways of writing the number, and the conference the world's history holds.
            compare(findChild(box.pane, "historyCount").text, "3")
            compare(findChild(box.pane, "callerSummary").text, "3 calls · 2 missed · 10 min talked")
            verify(!findChild(box.pane, "callerPill").visible, "no compact title over the overview's top")

            const historyRow = findChild(box.pane, "callHistoryRow")
            tryVerify(() => historyRow.mapToItem(box.pane, 0, 0).y > 300, 2000, "laid out under the header and the recent calls")
            mouseClick(historyRow)
            tryVerify(() => page().model.showingHistory)
            const history = findChild(box.pane, "callerHistory")
            tryVerify(() => history.opacity === 1 && history.count === 5, 2000, "two days, each heading its calls")
            tryVerify(() => findChild(box.pane, "callerPill").opacity === 1, 2000, "the bar names the caller over the history")
            mouseClick(findChild(box.pane, "callerBack"))
            tryVerify(() => !page().model.showingHistory, 2000, "back from the history returns to the overview")
            verify(page(), "and leaves the pane open")
        }

        // The bar's call button shows, and takes clicks, only once the overview has scrolled past
        // 190 px: until then the header's own Call button is in view.
        function test_the_bars_call_button_comes_with_the_compact_header() {
            const box = createTemporaryObject(viewComponent, root)
            box.pane.height = 360
            const list = findChild(box.view, "recentsList")
            tryVerify(() => rowWithTitle(list, "09351112233"), 5000)
            mouseClick(rowWithTitle(list, "09351112233"), 120, 20)
            const page = () => findChild(box.pane, "callerPage")
            tryVerify(() => page() && page().model.listState === ListState.Rows, 5000)
            const overview = findChild(box.pane, "callerOverview")
            const call = findChild(box.pane, "callerBarCall")
            tryVerify(() => overview.contentHeight + overview.topMargin - overview.height > 200, 2000, "the overview can scroll")
            compare(call.opacity, 0)
            verify(!call.enabled)
            overview.contentY = 190 - overview.topMargin
            verify(!call.enabled, "exactly 190 px is not compact")
            overview.contentY = 191 - overview.topMargin
            verify(call.enabled)
            tryCompare(call, "opacity", 1)
            overview.contentY = -overview.topMargin
            verify(!call.enabled)
            tryCompare(call, "opacity", 0)
        }

        // Any change of the pane's target makes a fresh page, from one room to another too.
        function test_another_room_in_the_pane_is_a_fresh_page() {
            const box = createTemporaryObject(viewComponent, root)
            const content = findChild(box.pane, "paneContent")
            PaneTargets.openRoom("room-1", "1765000008.8", "Conference")
            tryVerify(() => content.item && content.item.roomId === "room-1", 2000)
            const first = content.item
            first.objectName = "firstRoom"
            PaneTargets.openRoom("room-2", "1765000009.9", "Another")
            tryVerify(() => content.item && content.item.roomId === "room-2", 2000)
            verify(content.item.objectName !== "firstRoom", "the first room's page is not reused")
            compare(content.item.title, "Another")
        }

        // Every option of the filter menu has its glyph among the area's icons.
        function test_the_filter_menus_glyphs_exist() {
            const box = createTemporaryObject(filterComponent, root)
            tryVerify(() => box.view.model.hasCalls, 5000)
            const icons = []
            box.view.model.filterGroups().forEach(group => group.forEach(option => icons.push(option.icon)))
            verify(icons.indexOf("microphone") >= 0)
            for (const icon of icons) {
                const glyph = createTemporaryObject(glyphComponent, root, { source: "qrc:/qt/qml/Kivo/History/icons/" + icon + ".svg" })
                tryVerify(() => glyph.status !== Image.Loading, 2000)
                compare(glyph.status, Image.Ready, "the glyph " + icon + " is missing")
            }
            mouseClick(box.button)
            const menu = () => findChild(root.Window.window.contentItem, "kivoFilterMenu")
            tryVerify(() => menu() && menu().opened, 2000, "the button opens the menu")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu() || !menu().opened, 2000)
        }

        function test_the_filter_narrows_the_list() {
            const box = createTemporaryObject(viewComponent, root)
            const list = findChild(box.view, "recentsList")
            tryVerify(() => list.count === 8)
            verify(!box.view.model.narrowed)
            const kinds = box.view.model.filterGroups()[0]
            compare(kinds.map(k => k.count), [9, 2, 4, 2, 2])
            box.view.model.choose(1, "")
            verify(box.view.model.narrowed)
            tryVerify(() => list.count === 1, 5000, "the two missed calls of one caller, merged")
            box.view.model.choose(2, "")
            tryVerify(() => list.count === 3, 5000, "the call in progress, the missed caller and the colleague-answered call")
        }

        // Another section takes the page away; the keyboard is back in the field under it as the
        // page starts to slide out, so a key typed at once (Escape for the search) reaches it.
        function test_a_page_that_leaves_gives_the_keyboard_back_at_once() {
            Navigation.show(AppSection.Recents)
            const box = createTemporaryObject(pagesComponent, root)
            box.search.open()
            const list = findChild(box.view, "recentsList")
            tryVerify(() => rowWithTitle(list, "Ali Rezaei"), 5000, "the rows are laid out")
            box.field.forceActiveFocus()
            const row = rowWithTitle(list, "Ali Rezaei")
            mouseClick(row, 120, row.height / 2)
            tryVerify(() => box.pages.pages.length === 1, 2000, "the caller opened as a page")
            tryVerify(() => !box.field.activeFocus, 2000, "the page has the keyboard")
            const page = box.pages.pages[0]
            let closed = false
            page.closed.connect(() => { closed = true })

            Navigation.show(AppSection.Contacts)
            verify(page.visible, "the page is still sliding out")
            verify(box.field.activeFocus, "the field under the page has the keyboard again")
            keyClick(Qt.Key_A)
            compare(box.field.text, "a")
            tryVerify(() => closed, 2000, "the page leaves")
            verify(box.field.activeFocus)
        }

        // Everyone is picked at first; the pill sends the picked numbers in the room's order,
        // whatever order they were picked in; with nobody picked it asks to pick and sends nothing.
        function test_call_again_sheet_picks_and_sends_in_the_rooms_order() {
            const sheet = createTemporaryObject(sheetComponent, root, { world: { roomId: "r1", lastTime: "", candidates: [
                { name: "Ali Rezaei", number: "105", subtitle: "Ext. 105" },
                { name: "Mina", number: "09121234567", subtitle: "09121234567" }] } })
            let sent = null
            sheet.sheet = { finish: numbers => { sent = numbers } }
            const title = findChild(sheet, "callAgainTitle")
            const pill = findChild(sheet, "callAgainCall")
            compare(title.text, "Ali Rezaei and Mina")

            sheet.toggle("105")
            compare(title.text, "Mina")
            sheet.toggle("105")
            compare(sheet.picked, ["09121234567", "105"])
            mouseClick(pill)
            compare(sent, ["105", "09121234567"])

            sent = null
            sheet.toggle("105")
            sheet.toggle("09121234567")
            compare(title.text, "Pick who to call")
            verify(!pill.enabled)
            mouseClick(pill)
            compare(sent, null, "nothing is sent with nobody picked")
            compare(findChild(sheet, "callAgainFaces").faces.length, 1, "the user's own face stays")
        }

        // The sheet is made before its width is given, as the sheet's frame makes it: the call
        // button then grows round its label ("Call …", or "Pick who to call") instead of staying
        // a disc with the label spilling out of it.
        function test_call_again_button_holds_its_label_data() {
            return [{ tag: "two picked", drop: [] }, { tag: "nobody picked", drop: ["105", "09121234567"] }]
        }
        function test_call_again_button_holds_its_label(data) {
            const sheet = createTemporaryObject(sheetComponent, root, { world: { roomId: "r1", lastTime: "", candidates: [
                { name: "Ali Rezaei", number: "105", subtitle: "Ext. 105" },
                { name: "Mina", number: "09121234567", subtitle: "09121234567" }] } })
            sheet.width = 0
            for (const number of data.drop)
                sheet.toggle(number)
            sheet.width = 460
            const pill = findChild(sheet, "callAgainCall")
            const label = findChild(sheet, "callAgainLabel")
            verify(label.text.length > 0)
            compare(label.width, label.implicitWidth, "the label is whole")
            const left = label.mapToItem(pill, 0, 0).x
            verify(left >= 0 && left + label.width <= pill.width,
                   `the label ${left}..${left + label.width} lies inside the button 0..${pill.width}`)
            verify(pill.width > pill.height * 2, `a pill, not a disc: ${pill.width} wide`)
        }
    }
}
