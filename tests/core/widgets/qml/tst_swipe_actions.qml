import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// Swiped rows driven by real mouse drags: opening, the full swipe a mouse can reach, one open
// row in the app, right to left, taps on an open row, and the separators beside a lifted row.
Item {
    id: test
    width: 400
    height: 400

    property var ran: []

    Component {
        id: rowComponent
        SwipeActions {
            id: row
            property int contentTaps: 0
            width: 400
            height: 64
            leading: [
                { label: "Call back", icon: "microphone", color: "green", onTap: () => test.ran.push("call " + row.rowId) },
                { label: "Voicemail", icon: "voicemail", color: "blue", onTap: () => test.ran.push("voicemail " + row.rowId) }
            ]
            trailing: [{ label: "Delete", icon: "close", color: "red", onTap: () => test.ran.push("delete " + row.rowId), noFullSwipe: true }]
            SwipeHairline {
                objectName: "separator"
                anchors.fill: parent
                show: true
                nextRowId: row.nextId
                Rectangle { anchors.fill: parent; color: "white" }
                TapHandler { onTapped: row.contentTaps++ }
            }
            property var nextId: undefined
        }
    }

    TestCase {
        name: "SwipeActions"
        when: windowShown

        function init() {
            test.ran = []
            KivoTest.setGlass(true)
        }

        function makeRow(y, properties) {
            const row = createTemporaryObject(rowComponent, test, Object.assign({ y: y }, properties || {}))
            verify(row)
            return row
        }

        // A mouse drag across `row` from `fromX` by `dx`, in small steps as a hand moves.
        function press(row, fromX) { mousePress(row, fromX, row.height / 2) }
        function moveBy(row, fromX, dx) {
            const steps = Math.max(1, Math.ceil(Math.abs(dx) / 6))
            for (let i = 1; i <= steps; ++i)
                mouseMove(row, fromX + dx * i / steps, row.height / 2)
        }
        function drag(row, fromX, dx) {
            press(row, fromX)
            moveBy(row, fromX, dx)
            mouseRelease(row, fromX + dx, row.height / 2)
        }

        function test_dragPastHalfOpensAndOnlyOneRowStaysOpen() {
            const first = makeRow(0, { rowId: "a" })
            const second = makeRow(70, { rowId: "b" })
            drag(first, 60, 80)
            tryCompare(first, "offset", 100)
            verify(first.isOpen)
            drag(second, 300, -60)
            tryCompare(second, "offset", -50)
            verify(second.isOpen)
            verify(!first.isOpen, "opening a second row shuts the first")
            tryCompare(first, "offset", 0)
            compare(test.ran, [])
        }

        function test_aMouseReachesTheFullSwipe() {
            const row = makeRow(0, { rowId: "a" })
            press(row, 20)
            moveBy(row, 20, 240)
            verify(row.armed, "0.55 of 400 is 220: reached with the mouse")
            verify(row.offset > 150, "the row shows the swipe going through: " + row.offset)
            const pill = row.cells[0]
            compare(pill.width, row.offset, "the first action takes the whole revealed width")
            mouseRelease(row, 260, row.height / 2)
            compare(test.ran, ["call a"], "the first leading action runs once")
            verify(!row.armed)
            tryCompare(row, "offset", 0)
            verify(!row.isOpen)
        }

        function test_draggingBackDisarms() {
            const row = makeRow(0, { rowId: "a" })
            press(row, 20)
            moveBy(row, 20, 240)
            verify(row.armed)
            moveBy(row, 260, -120)
            verify(!row.armed)
            mouseRelease(row, 140, row.height / 2)
            compare(test.ran, [])
            tryCompare(row, "offset", 100)
        }

        function test_noFullSwipeNeverArms() {
            const row = makeRow(0, { rowId: "a" })
            row.leading = [{ label: "Call back", icon: "microphone", color: "green", onTap: () => test.ran.push("call"), noFullSwipe: true }]
            press(row, 5)
            moveBy(row, 5, 390)
            verify(!row.armed)
            mouseRelease(row, 395, row.height / 2)
            compare(test.ran, [])
            tryCompare(row, "offset", 50)
        }

        function test_rightToLeftDragTowardTheLeftRevealsTheLeadingActions() {
            const row = makeRow(0, { rowId: "a" })
            row.LayoutMirroring.enabled = true
            drag(row, 300, -80)
            tryCompare(row, "offset", 100)
            verify(row.stripLeading)
            verify(!row.stripFromLeft, "the leading actions sit at the right edge")
            const content = findChild(row, "content")
            verify(content.mapToItem(row, 0, 0).x < 0, "the content moves to the left")
        }

        function test_tapOnAnOpenRowShutsItInsteadOfReachingTheContent() {
            const row = makeRow(0, { rowId: "a" })
            mouseClick(row, 300, 32)
            compare(row.contentTaps, 1, "a shut row's taps reach its content")
            drag(row, 60, 80)
            tryCompare(row, "offset", 100)
            mouseClick(row, 300, 32)
            compare(row.contentTaps, 1)
            tryCompare(row, "offset", 0)
            verify(!row.isOpen)
        }

        function test_tappingAButtonRunsItsActionAndShuts() {
            const row = makeRow(0, { rowId: "a" })
            drag(row, 300, -60)
            tryCompare(row, "offset", -50)
            const buttons = findAll(row, "swipeAction")
            compare(buttons.length, 1)
            mouseClick(buttons[0])
            compare(test.ran, ["delete a"])
            tryCompare(row, "offset", 0)
        }

        function test_separatorsBesideALiftedRowFadeOut() {
            const above = makeRow(0, { rowId: "a", nextId: "b" })
            const lifted = makeRow(64, { rowId: "b", nextId: "c" })
            const below = makeRow(128, { rowId: "c" })
            const hairline = row => findChild(row, "separator")
            press(lifted, 300)
            moveBy(lifted, 300, -30)
            compare(lifted.SwipeActions.liftedRow, "b")
            verify(!hairline(above).hairlineVisible, "the row above hides its separator")
            verify(!hairline(lifted).hairlineVisible, "the lifted row hides its own")
            verify(hairline(below).hairlineVisible)
            mouseRelease(lifted, 270, 32)
            lifted.close()
            tryVerify(() => lifted.SwipeActions.liftedRow === undefined)
            verify(hairline(above).hairlineVisible)
            verify(hairline(lifted).hairlineVisible)
        }

        function test_rowsWithoutAnIdNeverPublishTheLiftedRow() {
            const row = makeRow(0)
            press(row, 300)
            moveBy(row, 300, -30)
            verify(row.lifted)
            compare(row.SwipeActions.liftedRow, undefined)
            mouseRelease(row, 270, 32)
        }

        function test_rowWithoutActionsIsJustItsContent() {
            const row = makeRow(0, { rowId: "a", leading: [], trailing: [] })
            drag(row, 60, 120)
            compare(row.offset, 0)
            mouseClick(row, 200, 32)
            compare(row.contentTaps, 1)
        }

        function findAll(item, name) {
            let out = []
            function walk(i) {
                for (let k = 0; k < i.children.length; ++k) {
                    if (i.children[k].objectName === name)
                        out.push(i.children[k])
                    walk(i.children[k])
                }
            }
            walk(item)
            return out
        }
    }
}
