import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// Pulling a list down past its top with the mouse: one reload per pull, the spinner while it
// runs, short lists too, and the room a floating header needs.
Item {
    id: test
    width: 400
    height: 600

    property int reloads: 0
    property var finish: null

    Component {
        id: pullComponent
        FloatingHeader {
            property alias pull: pull
            property alias list: list
            width: 400
            height: 600
            PullToRefresh {
                id: pull
                anchors.fill: parent
                refresh: () => { test.reloads++; return new Promise(resolve => test.finish = resolve) }
                ListView {
                    id: list
                    anchors.fill: parent
                    model: 3
                    delegate: Rectangle { width: 400; height: 50; color: "white" }
                }
            }
        }
    }

    TestCase {
        name: "PullToRefresh"
        when: windowShown

        function init() {
            test.reloads = 0
            test.finish = null
        }

        // A mouse pull: past its top the list follows the pointer at half its speed.
        function pull(list, by) {
            mousePress(list, 200, 100)
            const steps = Math.ceil(by / 10)
            for (let i = 1; i <= steps; ++i)
                mouseMove(list, 200, 100 + by * i / steps)
        }

        function test_aShortListPulledPastTheTriggerReloadsOnce() {
            const page = createTemporaryObject(pullComponent, test)
            pull(page.list, 320)
            verify(page.list.verticalOvershoot < -100, "pulled: " + page.list.verticalOvershoot)
            compare(test.reloads, 1)
            verify(page.pull.refreshing)
            verify(findChild(page.pull, "pullSpinner").visible)
            mouseMove(page.list, 200, 220)
            mouseMove(page.list, 200, 420)
            mouseRelease(page.list, 200, 420)
            compare(test.reloads, 1, "crossing the trigger again in the same pull starts nothing")
            tryVerify(() => !page.list.moving)
            compare(page.list.contentY, -page.list.topMargin)
            verify(page.list.topMargin >= 60, "the spinner keeps its room while it turns")
            test.finish()
            tryVerify(() => !page.pull.refreshing)
            tryCompare(page.list, "topMargin", 0)
        }

        function test_aShortPullStartsNothing() {
            const page = createTemporaryObject(pullComponent, test)
            pull(page.list, 120)
            mouseRelease(page.list, 200, 220)
            tryVerify(() => !page.list.moving)
            compare(test.reloads, 0)
        }

        function test_theListStartsBelowAFloatingHeader() {
            const page = createTemporaryObject(pullComponent, test)
            page.headerHeight = 60
            page.pull.topPadding = 68
            compare(page.list.topMargin, 68, "an empty part of 60, then the padding less the header: 8")
            compare(page.list.contentY, -68, "a list at its top stays there: its first row clear of the header")
            page.pull.topPadding = 20
            compare(page.list.topMargin, 60, "never less than the header")
            const spinner = findChild(page.pull, "pullSpinner")
            pull(page.list, 320)
            verify(spinner.visible)
            verify(spinner.y >= 60, "the spinner shows below the header: " + spinner.y)
            mouseRelease(page.list, 200, 420)
            test.finish()
        }
    }
}
