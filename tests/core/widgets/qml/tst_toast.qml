import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// The toast view: it comes up in the window, a tap or an upward throw sends it away, a new
// message changes it in place, and it keeps the look it was made with.
Item {
    id: test
    width: 300
    height: 500

    TestCase {
        name: "Toast"
        when: windowShown

        Item { id: anchor; width: 10; height: 10 }

        function toast() { return findChild(test.Window.window.contentItem, "kivoToast") }
        function waitGone() { tryVerify(() => !toast(), 3000) }

        function init() { KivoTest.setGlass(true) }
        function cleanup() {
            const t = toast()
            if (t)
                t.entry.leave()
            waitGone()
        }

        function test_aTapDismisses() {
            KivoKit.showToast(anchor, "Number copied")
            tryVerify(() => toast() && toast().opened)
            const t = toast()
            compare(t.entry.kind, "done")
            compare(t.entry.message, "Number copied")
            tryVerify(() => t.open > 0.99)
            mouseClick(t.contentItem)
            tryVerify(() => t.entry === null || t.entry.leaving || !toast())
            waitGone()
        }

        function test_sitsInAWidthOfTheWindowLess32AndBelowTheTop() {
            KivoKit.showToast(anchor, "This version of Kivo no longer works with your phone system. Update to keep making and receiving calls.")
            tryVerify(() => toast() && toast().opened)
            const t = toast()
            tryCompare(t, "open", 1)
            tryVerify(() => Math.abs(t.width - t.contentItem.naturalWidth) < 0.5, 2000)
            // The width eases in from above: it may still be a hair over while the check runs.
            tryVerify(() => t.width <= 268.01, 2000, "at most 268 wide in a 300 px window: " + t.width)
            verify(t.contentItem.textWidth <= 204)
            fuzzyCompare(t.x + t.width / 2, 150, 1)
            tryVerify(() => Math.abs(t.y - 48) < 0.5)
        }

        function test_updatesInPlaceAndKeepsItsLook() {
            KivoKit.showToast(anchor, "Checking for updates…", { busy: true })
            tryVerify(() => toast() && toast().opened)
            const first = toast()
            verify(first.entry.glass)
            KivoTest.setGlass(false)
            KivoKit.showToast(anchor, "Kivo is up to date.")
            compare(toast(), first, "one capsule")
            compare(first.entry.kind, "done")
            verify(first.entry.glass, "the look the toast was made with")
            first.entry.leave()
            waitGone()
            KivoKit.showToast(anchor, "Copied")
            tryVerify(() => toast() && toast().opened)
            verify(!toast().entry.glass, "the next toast follows the preference")
        }

        Component {
            id: capsule
            ToastCapsule { maxTextWidth: 204 }
        }

        function test_aLongMessageIsCutOnItsThirdLine() {
            const c = createTemporaryObject(capsule, test, { message: "Shows incoming and missed calls, and lets Kivo run when a call comes in. Kivo only stays running in the background if you keep it connected in this list." })
            const label = findChild(c, "message")
            compare(label.lineCount, 3)
            verify(label.truncated)
            compare(c.naturalHeight, label.height + 22)
            verify(c.textWidth <= 204)
            const brief = createTemporaryObject(capsule, test, { message: "Copied" })
            compare(brief.naturalHeight, 46)
        }

        function test_errorWinsOverBusy() {
            KivoKit.showToast(anchor, "Could not reach the server.", { busy: true, error: true })
            tryVerify(() => toast() && toast().opened)
            compare(toast().entry.kind, "error")
        }

        function test_anUpwardDragSendsItAwayAShortOneSnapsBack() {
            KivoKit.showToast(anchor, "Number copied")
            tryVerify(() => toast() && toast().opened)
            const t = toast()
            tryVerify(() => t.open > 0.99)
            // In the window's coordinates: the toast itself moves with the drag.
            const c = t.contentItem
            const p = c.mapToItem(test, c.width / 2, c.height / 2)
            const pull = (px) => {
                mousePress(test, p.x, p.y)
                for (let i = 1; i <= px / 2; ++i)
                    mouseMove(test, p.x, p.y - 2 * i, 20)
                mouseRelease(test, p.x, p.y - px, Qt.LeftButton, Qt.NoModifier, 200)
            }
            pull(10)
            tryCompare(t, "dragOffset", 0)
            verify(!t.entry.leaving, "10 px up, released slowly, puts it back")
            pull(20)
            tryVerify(() => !toast() || toast().entry.leaving)
        }

        function test_noWindowShowsNothing() {
            const loose = Qt.createQmlObject("import QtQuick; Item {}", test)
            loose.parent = null
            KivoKit.showToast(loose, "Copied")
            verify(!toast())
            loose.destroy()
        }
    }
}
