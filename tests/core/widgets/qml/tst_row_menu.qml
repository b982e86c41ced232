import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// Row menus: a pop-up menu at a point that stays inside the window, or the choice sheet;
// the picked entry's callback runs once the menu has closed.
Item {
    id: test
    width: 400
    height: 600

    TestCase {
        name: "RowMenu"
        when: windowShown

        Rectangle {
            id: row
            y: 520
            width: 400
            height: 44
        }

        function menu() { return findChild(test.Window.window.contentItem, "kivoRowMenu") }
        function sheet() { return findChild(test.Window.window.contentItem, "kivoChoice") }

        function init() { KivoTest.setGlass(true) }

        function test_pointMenuRunsThePickedCallbackAfterClosing() {
            let ran = []
            let settled = false
            KivoKit.showRowMenu(row, [
                { label: "Copy number", icon: "copy", value: () => ran.push("copy") },
                { label: "Delete", icon: "trash", value: () => ran.push("delete") }
            ], "Sara", Qt.point(30, 20)).then(() => settled = true)
            tryVerify(() => menu() && menu().opened)
            const m = menu()
            compare(m.count, 2)
            verify(m.height >= 2 * 38, "items are 38 high: " + m.height)
            const second = m.itemAt(1)
            compare(second.height, 38)
            mouseClick(second)
            tryVerify(() => settled)
            compare(ran, ["delete"])
        }

        function test_menuNearTheBottomOpensInsideTheWindow() {
            KivoKit.showRowMenu(row, [
                { label: "Copy number", value: () => {} }, { label: "Call back", value: () => {} },
                { label: "Delete", value: () => {} }
            ], "", Qt.point(380, 70))
            tryVerify(() => menu() && menu().opened)
            const m = menu()
            const box = m.contentItem.mapToItem(null, 0, 0)
            verify(box.y + m.contentItem.height <= test.height, "bottom edge inside: " + (box.y + m.contentItem.height))
            verify(box.x + m.contentItem.width <= test.width, "end edge inside: " + (box.x + m.contentItem.width))
            verify(box.y >= 0 && box.x >= 0)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu())
        }

        function test_growsAwayFromTheNearerEdge_data() {
            return [{ tag: "left half", x: 30, left: false }, { tag: "right half", x: 370, left: true }]
        }
        function test_growsAwayFromTheNearerEdge(data) {
            KivoKit.showRowMenu(row, [{ label: "Copy number", value: () => {} }], "", Qt.point(data.x, 10))
            tryVerify(() => menu() && menu().opened)
            const m = menu()
            if (data.left)
                compare(m.x + m.width, data.x)
            else
                compare(m.x, data.x)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu())
        }

        function test_closedWithoutAPickRunsNothing() {
            let ran = false
            let settled = false
            KivoKit.showRowMenu(row, [{ label: "Delete", value: () => ran = true }], "", Qt.point(20, 20))
                .then(() => settled = true)
            tryVerify(() => menu() && menu().opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => settled)
            verify(!ran)
        }

        function test_anErrorOfTheCallbackRejects() {
            let error = null
            KivoKit.showRowMenu(row, [{ label: "Delete", value: () => { throw new Error("gone") } }], "", Qt.point(20, 20))
                .then(() => {}, e => error = e)
            tryVerify(() => menu() && menu().opened)
            mouseClick(menu().itemAt(0))
            tryVerify(() => error !== null)
            compare(error.message, "gone")
        }

        function test_withoutAPointItIsTheChoiceSheetWithTheTitle() {
            let ran = false
            KivoKit.showRowMenu(row, [{ label: "Call back", value: () => ran = true }], "Sara Karimi")
            tryVerify(() => sheet() && sheet().opened)
            verify(!menu())
            compare(sheet().title, "Sara Karimi")
            const rowButton = findChild(sheet().contentItem, "choice0")
            verify(rowButton)
            mouseClick(rowButton)
            tryVerify(() => ran)
        }
    }
}
