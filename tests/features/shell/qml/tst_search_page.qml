import QtQuick
import QtTest
import Kivo.Shell
import Kivo.ShellTest

// The search page with the keyboard: typing finds colleagues first, the arrows move the
// highlight within the rows shown, Enter runs the highlighted row, Escape asks to close.
Item {
    id: root
    width: 1000
    height: 700

    Component {
        id: pageComponent
        SearchPage { width: 600; height: 500; inDialog: true }
    }
    SignalSpy { id: closing; signalName: "closeRequested" }

    TestCase {
        name: "SearchPage"
        when: windowShown

        function openPage() {
            const page = createTemporaryObject(pageComponent, root)
            closing.target = page
            closing.clear()
            ShellTest.clearLog()
            ShellTest.setCallerPanes(0)
            const bar = findChild(page, "searchBar")
            tryVerify(() => bar.input.activeFocus, 2000, "the field takes the keyboard")
            return page
        }
        function titlesOf(page) {
            return page.model.groups.map(g => g.title + ": " + g.rows.map(r => r.title).join(", ")).join(" | ")
        }

        function test_typingFindsColleaguesFirst() {
            const page = openPage()
            compare(page.model.body, "empty")
            keyClick("a"); keyClick("l"); keyClick("i")
            tryCompare(page.model, "text", "ali")
            compare(titlesOf(page), "Contacts: Ali Yazdi, Alireza Kamali | Calls: Ali Yazdi")
            compare(page.model.highlighted, 0)
            const rows = findChild(page, "searchResults")
            verify(rows.visible)
            // A screen reader hears each row as a list item with its title, and which is highlighted.
            const row = findChild(rows, "searchRow")
            verify(row)
            compare(row.Accessible.role, Accessible.ListItem)
            verify(row.Accessible.name.startsWith(row.entry.title), row.Accessible.name)
            compare(row.Accessible.selected, row.highlighted)
        }

        function test_arrowsStayOnTheRowsAndTypingResets() {
            const page = openPage()
            keyClick("a"); keyClick("l"); keyClick("i")
            tryCompare(page.model, "rowCount", 3)
            keyClick(Qt.Key_Up)
            compare(page.model.highlighted, 0, "up on the first row stays there")
            keyClick(Qt.Key_Down); keyClick(Qt.Key_Down); keyClick(Qt.Key_Down)
            compare(page.model.highlighted, 2, "down on the last row stays there")
            keyClick("r")
            tryCompare(page.model, "text", "alir")
            compare(page.model.highlighted, 0, "a new text starts on the first row")
        }

        function test_enterRunsTheHighlightedRow() {
            const page = openPage()
            keyClick("a"); keyClick("l"); keyClick("i")
            tryCompare(page.model, "rowCount", 3)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(ShellTest.log, ["caller 216 Alireza Kamali"])
            compare(closing.count, 0, "no caller pane: the caller's page covers the search")
            ShellTest.setCallerPanes(1)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Enter)
            compare(ShellTest.log, ["caller 216 Alireza Kamali", "details h2"])
            compare(closing.count, 1, "with a caller pane the search goes")
        }

        function test_callButtonClosesAndCalls() {
            const page = openPage()
            keyClick("a"); keyClick("l"); keyClick("i")
            tryCompare(page.model, "rowCount", 3)
            const button = findChild(page, "rowCall")
            verify(button)
            mouseClick(button)
            compare(ShellTest.log, ["call 215"])
            compare(closing.count, 1)
        }

        function test_enterWithoutResultsAndEscape() {
            const page = openPage()
            keyClick("z"); keyClick("z")
            tryCompare(page.model, "body", "none")
            keyClick(Qt.Key_Return)
            compare(ShellTest.log, [])
            compare(page.model.text, "zz", "the field is unchanged")
            compare(closing.count, 0)
            keyClick(Qt.Key_Escape)
            compare(closing.count, 1)
        }
    }
}
