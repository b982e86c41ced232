import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// Bringing a found entry into view: scrollTowards for lists that build rows lazily, and the
// flash that places the entry and makes it glow.
Item {
    id: test
    width: 400
    height: 600

    ListView {
        id: list
        width: 400
        height: 600
        model: 200
        delegate: Rectangle {
            required property int index
            width: 400
            height: 100
            color: index % 2 ? "white" : "lightgray"
        }
    }

    Component {
        id: flashList
        ListView {
            property bool flashFound: false
            property int flashIndex: 40
            property int done: 0
            property var doneAt: []
            width: 400
            height: 600
            model: 100
            delegate: FoundFlash {
                id: entry
                required property int index
                width: 400
                height: 100
                found: index === ListView.view.flashIndex && ListView.view.flashFound
                onDone: {
                    ListView.view.done++
                    ListView.view.doneAt.push(entry.index)
                }
                Rectangle { anchors.fill: parent }
            }
        }
    }

    // Fires after the events already queued: what scrollTowards deferred has run by then.
    Timer {
        id: afterQueued
        property bool fired: false
        interval: 0
        onTriggered: fired = true
    }

    TestCase {
        name: "FoundFlash"
        when: windowShown

        function settle() {
            afterQueued.fired = false
            afterQueued.restart()
            tryVerify(() => afterQueued.fired)
        }

        function init() {
            list.contentY = 0
            KivoKit.reducedMotion = false
        }

        function test_scrollTowards_data() {
            return [
                { tag: "index 0 is at the top", from: 2000, index: 0, to: 0 },
                { tag: "already visible", from: 0, index: 3, to: 0 },
                { tag: "within 250 below", from: 0, index: 8, to: 0 },
                { tag: "5,000 below a 600 viewport", from: 0, index: 50, to: 5000 - 180 },
            ]
        }
        function test_scrollTowards(data) {
            list.contentY = data.from
            KitRules.scrollTowards(list, data.index, () => 100)
            settle()
            compare(list.contentY, data.to)
        }

        function test_scrollTowardsWithoutAListDoesNothing() {
            KitRules.scrollTowards(null, 10, () => 100)
            settle()
            compare(list.contentY, 0)
        }

        function test_flashPlacesTheEntryAndGlowsThenSaysDone() {
            const view = createTemporaryObject(flashList, test)
            view.positionViewAtIndex(40, ListView.Contain)
            view.flashFound = true
            const entry = view.itemAtIndex(40)
            tryVerify(() => entry.strength > 0, 2000, "the glow starts once the entry is in place")
            // 4,000 down, three tenths of the 500 free above it.
            compare(view.contentY, 4000 - 150)
            tryCompare(view, "done", 1, 5000)
            compare(entry.strength, 0)
            view.flashFound = false
            view.flashFound = true
            tryCompare(view, "done", 2, 5000, "found turned on again flashes again")
        }

        function test_reducedMotionPlacesAtOnceAndStillGlows() {
            KivoKit.reducedMotion = true
            const view = createTemporaryObject(flashList, test)
            view.positionViewAtIndex(40, ListView.Contain)
            view.flashFound = true
            const entry = view.itemAtIndex(40)
            tryVerify(() => entry.strength > 0)
            compare(view.contentY, 4000 - 150)
            KivoKit.reducedMotion = false
        }

        function test_removedMidwayNeverSaysDone() {
            const view = createTemporaryObject(flashList, test)
            view.positionViewAtIndex(40, ListView.Contain)
            view.flashFound = true
            const entry = view.itemAtIndex(40)
            tryVerify(() => entry.strength > 0)
            view.model = 10
            tryVerify(() => view.count === 10)
            // A second flash, started later, ends after the removed one would have.
            view.flashIndex = 5
            tryVerify(() => view.doneAt.length > 0, 5000)
            compare(view.doneAt, [5])
        }
    }
}
