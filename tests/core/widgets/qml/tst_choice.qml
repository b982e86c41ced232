import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// Choice sheets: the picked entry's value, nothing when cancelled; the header only with a
// title or message; a destructive, selected entry is red with its check mark. Asked for from a
// control in a wide window, the choice is a menu under that control instead.
Item {
    id: test
    width: 400
    height: 600

    TestCase {
        name: "ShowChoice"
        when: windowShown

        Item { id: anchor; width: 10; height: 10 }

        function sheet() { return findChild(test.Window.window.contentItem, "kivoChoice") }
        function open(glass, title, message) {
            KivoTest.setGlass(glass)
            const r = { settled: false, value: "unset" }
            KivoKit.showChoice(anchor, [
                { label: "Remove", value: { id: 7 }, destructive: true, selected: true },
                { label: "Play", value: "play" }
            ], title, message).then(v => { r.settled = true; r.value = v })
            tryVerify(() => sheet() && sheet().opened)
            return r
        }

        function test_picksAndCancels_data() {
            return [
                { tag: "glass, pick", glass: true, how: "choice1", value: "play" },
                { tag: "glass, object value", glass: true, how: "choice0", value: 7 },
                { tag: "glass, cancel row", glass: true, how: "cancel", value: undefined },
                { tag: "glass, escape", glass: true, how: "escape", value: undefined },
                { tag: "glass, outside", glass: true, how: "outside", value: undefined },
                { tag: "plain, pick", glass: false, how: "choice1", value: "play" },
                { tag: "plain, cancel row", glass: false, how: "cancel", value: undefined },
                { tag: "plain, outside", glass: false, how: "outside", value: undefined },
            ]
        }

        function test_picksAndCancels(data) {
            const r = open(data.glass, "Remove greeting", "")
            if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else if (data.how === "outside")
                mouseClick(test, 5, 5)
            else
                mouseClick(findChild(sheet().contentItem, data.how))
            tryVerify(() => r.settled)
            if (typeof data.value === "number")
                compare(r.value.id, data.value)
            else
                compare(r.value, data.value)
            tryVerify(() => !sheet())
        }

        function test_headerOnlyWithATitleOrMessage_data() {
            return [
                { tag: "glass, none", glass: true, title: "", message: "", header: false },
                { tag: "glass, title", glass: true, title: "Remove greeting", message: "", header: true },
                { tag: "glass, message", glass: true, title: "", message: "Callers will hear the default greeting again.", header: true },
                { tag: "plain, none", glass: false, title: "", message: "", header: false },
            ]
        }

        function test_headerOnlyWithATitleOrMessage(data) {
            const r = open(data.glass, data.title, data.message)
            const header = findChild(sheet().contentItem, "header")
            compare(header.visible, data.header)
            if (data.glass) {
                const first = findChild(sheet().contentItem, "choice0").parent
                compare(first.children[0].visible, data.header, "no divider above the first row without a header")
            }
            keyClick(Qt.Key_Escape)
            tryVerify(() => r.settled)
        }

        Item { id: control; x: 100; y: 200; width: 120; height: 40 }
        function menu() { return findChild(test.Window.window.contentItem, "kivoRowMenu") }

        function test_fromAControlInAWideWindowAMenuUnderIt_data() {
            return [
                { tag: "wide", width: 1000, menu: true },
                { tag: "just wide", width: 900, menu: true },
                { tag: "narrow", width: 899, menu: false },
            ]
        }

        function test_fromAControlInAWideWindowAMenuUnderIt(data) {
            const window = test.Window.window
            const before = window.width
            window.width = data.width
            const r = { settled: false, value: "unset" }
            KivoKit.showChoice(anchor, [
                { label: "Office", value: 0, selected: true },
                { label: "Mobile", value: 1 }
            ], "Call from", "", control).then(v => { r.settled = true; r.value = v })
            if (data.menu) {
                tryVerify(() => menu() && menu().opened)
                verify(!sheet(), "no sheet as well")
                const under = control.mapToItem(null, 0, control.height)
                verify(menu().y >= under.y, "below the control")
                compare(menu().x, under.x, "lined up with its start")
                mouseClick(menu().itemAt(1))
            } else {
                tryVerify(() => sheet() && sheet().opened)
                verify(!menu())
                mouseClick(findChild(sheet().contentItem, "choice1"))
            }
            tryVerify(() => r.settled)
            compare(r.value, 1)
            tryVerify(() => !menu() && !sheet())
            window.width = before
        }

        function test_destructiveAndSelectedShowRedWithACheck() {
            const r = open(true, "", "")
            const label = findChild(sheet().contentItem, "choice0").contentItem
            verify(label.destructive && label.selected)
            const check = findChild(label, "check")
            verify(check && check.visible)
            const text = findChild(label, "label")
            compare(text.color, Qt.color("#ff3b30"))
            verify(check.mapToItem(null, 0, 0).x > text.mapToItem(null, 0, 0).x, "the check follows the label")
            keyClick(Qt.Key_Escape)
            tryVerify(() => r.settled)
        }
    }
}
