import QtQuick
import QtTest
import Kivo.Shell

// What the shell hears of a section's list: the moves with their steps, past either end as
// overscroll, size changes as metrics, and a list a Loader brings in later.
TestCase {
    id: test
    name: "ScrollReports"
    width: 400
    height: 600
    visible: true
    when: windowShown

    Component {
        id: reportsView
        ScrollReports {
            id: reports
            width: 400
            height: 600
            property var heard: []
            property bool loaded: false
            onReported: (kind, list, position, maximum, delta) =>
                heard.push({ kind: kind, list: list.objectName, position: position, maximum: maximum, delta: delta })
            Loader {
                anchors.fill: parent
                sourceComponent: reports.loaded ? listView : null
            }
            ListView {
                objectName: "chips"
                width: 400
                height: 40
                orientation: ListView.Horizontal
                model: 30
                delegate: Rectangle { width: 80; height: 40 }
            }
        }
    }
    Component {
        id: listView
        ListView {
            objectName: "list"
            topMargin: 100
            model: 100
            delegate: Rectangle { width: 400; height: 40 }
        }
    }

    function test_movesOverscrollAndMetricsOfALoadedList() {
        const r = createTemporaryObject(reportsView, test)
        r.children[1].contentX = 200
        compare(r.heard.length, 0, "a row across never reports")
        r.loaded = true
        let list = null
        tryVerify(() => (list = findChild(r, "list")) !== null)
        // 100 rows of 40, a top margin of 100, 600 high.
        const start = list.originY - list.topMargin
        let at = 0
        tryVerify(() => { list.contentY = start + ++at; return r.heard.length > 0 }, 2000,
            "the loaded list is followed")
        r.heard = []
        list.contentY = start + 50
        compare(r.heard.length, 1)
        compare(r.heard[0].kind, HomeModel.ScrollUpdate)
        compare(r.heard[0].list, "list")
        compare(r.heard[0].position, 50)
        compare(r.heard[0].maximum, 4000 + 100 - 600)
        compare(r.heard[0].delta, 50 - at, "the step since the last report")

        const cases = [[-30, HomeModel.Overscroll, -80], [3500, HomeModel.ScrollUpdate, 3530],
                       [3600, HomeModel.Overscroll, 100]]
        for (const [to, kind, delta] of cases) {
            r.heard = []
            list.contentY = start + to
            compare(r.heard[0].kind, kind, "at " + to)
            compare(r.heard[0].delta, delta, "at " + to)
        }

        r.heard = []
        list.height = 500
        verify(r.heard.some(h => h.kind === HomeModel.Metrics && h.maximum === 4000 + 100 - 500))
    }
}
