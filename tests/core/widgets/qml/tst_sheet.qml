import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// Glass sheets: the value the content closes them with; dismissed by Escape, the barrier or a
// drag down only when allowed; at most maxWidth wide with 8 below it.
Item {
    id: test
    width: 700
    height: 600

    TestCase {
        name: "GlassSheet"
        when: windowShown

        Item { id: anchor; width: 10; height: 10 }

        Component {
            id: content
            Column {
                property var sheet
                Rectangle {
                    objectName: "pick"
                    width: parent ? parent.width : 100
                    height: 120
                    TapHandler { onTapped: sheet.finish("chosen") }
                }
            }
        }

        function popup() { return findChild(test.Window.window.contentItem, "kivoSheet") }
        function open(options) {
            const r = { settled: false, value: "unset" }
            KivoKit.showGlassSheet(anchor, content, options).then(v => { r.settled = true; r.value = v })
            tryVerify(() => popup() && popup().opened)
            return r
        }

        function test_theContentClosesItWithAValue() {
            KivoTest.setGlass(true)
            const r = open({})
            mouseClick(findChild(popup().contentItem, "pick"))
            tryVerify(() => r.settled)
            compare(r.value, "chosen")
        }

        function test_dismissedWithoutAValue_data() {
            return [{ tag: "escape", how: "escape" }, { tag: "barrier", how: "barrier" }, { tag: "drag", how: "drag" }]
        }

        function test_dismissedWithoutAValue(data) {
            const r = open({})
            const sheet = popup().contentItem
            if (data.how === "escape") {
                keyClick(Qt.Key_Escape)
            } else if (data.how === "barrier") {
                mouseClick(test, 10, 10)
            } else {
                mousePress(sheet, sheet.width / 2, 10)
                for (let i = 1; i <= 10; ++i)
                    mouseMove(sheet, sheet.width / 2, 10 + 15 * i, 16)
                mouseRelease(sheet, sheet.width / 2, 160)
            }
            tryVerify(() => r.settled)
            compare(r.value, undefined)
        }

        function test_notDismissibleClosesOnlyByItsContent() {
            const r = open({ isDismissible: false, enableDrag: false })
            const sheet = popup().contentItem
            keyClick(Qt.Key_Escape)
            mouseClick(test, 10, 10)
            mousePress(sheet, sheet.width / 2, 10)
            for (let i = 1; i <= 10; ++i)
                mouseMove(sheet, sheet.width / 2, 10 + 15 * i, 16)
            mouseRelease(sheet, sheet.width / 2, 160)
            verify(popup().opened)
            verify(!r.settled)
            mouseClick(findChild(sheet, "pick"))
            tryVerify(() => r.settled)
            compare(r.value, "chosen")
        }

        function test_widthAndBottomMargin() {
            const r = open({ maxWidth: 520 })
            const p = popup()
            compare(p.width, 520)
            fuzzyCompare(p.x, (test.width - 520) / 2, 0.5)
            tryVerify(() => p.shift === 0)
            const panel = p.contentItem.children[0]
            compare(panel.margin, 8)
            compare(p.y + p.height, test.height, "the frame reaches the bottom; the panel keeps 8 inside it")
            compare(panel.height - panel.body.parent.implicitHeight, 8)
            keyClick(Qt.Key_Escape)
            tryVerify(() => r.settled)
        }
    }
}
