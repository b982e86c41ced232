import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// The focus frame: Tab moves the keyboard focus from control to control and the frame lies
// over each in turn, above pop-ups too; a click takes it away (the pointer user sees where
// they click) and the next Tab brings it back.
Item {
    id: test
    width: 420
    height: 400

    Column {
        id: controls
        x: 20
        y: 20
        spacing: 12
        KivoSwitch { objectName: "switch"; change: on => {} }
        SettingsButton { objectName: "button"; label: "Check for updates"; tap: () => {} }
        SettingsRow { objectName: "row"; width: 300; title: "Sounds"; tap: () => {} }
        SearchField { objectName: "search"; width: 300 }
    }
    FocusFrame { id: frame }

    TestCase {
        name: "FocusFrame"
        when: windowShown
        visible: true

        function focusedControl() {
            for (let item = test.Window.activeFocusItem; item; item = item.parent) {
                if (item.parent === controls)
                    return item
            }
            return null
        }
        function box(item) {
            const p = item.mapToItem(frame.parent, 0, 0)
            return Qt.rect(p.x, p.y, item.width, item.height)
        }

        function test_tabShowsTheFrameOverEachControlAndAClickHidesIt() {
            tryVerify(() => frame.parent === test.Window.contentItem, 1000, "the frame is not over the window's content")
            verify(!frame.shown, "a frame before any key")
            const seen = []
            for (let i = 0; i < 4; ++i) {
                keyClick(Qt.Key_Tab)
                const control = focusedControl()
                verify(control, "Tab " + (i + 1) + " did not reach a control")
                seen.push(control.objectName)
                tryVerify(() => frame.shown, 1000, "no frame on " + control.objectName)
                const focused = test.Window.activeFocusItem
                const b = box(focused)
                tryVerify(() => Math.abs(frame.x - b.x) < 0.5 && Math.abs(frame.y - b.y) < 0.5
                          && Math.abs(frame.width - b.width) < 0.5 && Math.abs(frame.height - b.height) < 0.5,
                          1000, "the frame is not over " + control.objectName)
            }
            compare(seen.sort(), ["button", "row", "search", "switch"])

            mouseClick(controls.children[0])
            tryVerify(() => !frame.shown, 1000, "the frame stays after a click")
            keyClick(Qt.Key_Tab)
            tryVerify(() => frame.shown, 1000, "Tab did not bring the frame back")
        }

        function test_theFrameFollowsAControlThatMoves() {
            keyClick(Qt.Key_Tab)
            tryVerify(() => frame.shown)
            const focused = test.Window.activeFocusItem
            controls.x = 60
            tryVerify(() => Math.abs(frame.x - box(focused).x) < 0.5, 1000, "the frame stayed where the control was")
            controls.x = 20
        }
    }
}
