import QtQuick
import QtTest
import Kivo.Widgets

// The loading row of paged lists and the empty state.
Item {
    id: test
    width: 400
    height: 600

    TestCase {
        name: "Lists"
        when: windowShown

        Component {
            id: pagedList
            ListView {
                width: 400
                height: 300
                model: 3
                delegate: Rectangle { width: 400; height: 40 }
                property bool loading: true
                footer: loading ? footerComponent : null
            }
        }
        Component { id: footerComponent; LoadingMore { label: "Loading older calls" } }
        Component { id: plainList; ListView { width: 400; height: 300; model: 3; delegate: Rectangle { width: 400; height: 40 } } }

        function test_aListWithTheRowCountsAsLoadingMore() {
            const list = createTemporaryObject(pagedList, test)
            tryVerify(() => LoadingMoreLists.inList(list))
            verify(LoadingMoreLists.inList(list.itemAtIndex(0)), "asked from inside the list too")
            const other = createTemporaryObject(plainList, test)
            verify(!LoadingMoreLists.inList(other))
            verify(!LoadingMoreLists.inList(test), "no list around it")
            const row = list.footerItem
            compare(row.list, list)
            compare(row.height, row.implicitHeight)
            list.loading = false
            verify(LoadingMoreLists.inList(list), "gone only after the frame it left in")
            tryVerify(() => !LoadingMoreLists.inList(list))
        }

        Component {
            id: rowsList
            ListView {
                width: 400
                height: 300
                delegate: Rectangle { width: 400; height: 40 }
                footer: footerComponent
            }
        }

        // Out of sight a turning spinner would still have the window drawn at every step.
        function test_theSpinnerTurnsOnlyWhileTheRowShows() {
            const cases = [
                { rows: 3, at: "start", running: true },
                { rows: 30, at: "start", running: false },
                { rows: 30, at: "end", running: true },
                { rows: 30, at: "end then start", running: false },
            ]
            for (const c of cases) {
                const list = createTemporaryObject(rowsList, test, { model: c.rows })
                tryVerify(() => list.footerItem !== null)
                const spinner = findChild(list.footerItem, "loadingMoreSpinner")
                if (c.at !== "start")
                    list.positionViewAtEnd()
                if (c.at === "end then start") {
                    tryCompare(spinner, "running", true, 5000, c.rows + " rows, at the end")
                    list.positionViewAtBeginning()
                }
                tryCompare(spinner, "running", c.running, 5000, c.rows + " rows, " + c.at)
            }
        }

        Component {
            id: markInBox
            Item {
                property alias mark: mark
                width: 100
                height: 100
                AnimatedKivoMark { id: mark }
            }
        }

        // A hidden mark kept for the next load turns nothing: its animation would have the
        // window drawn at every frame.
        function test_theLoadingMarkTurnsOnlyWhileItShows() {
            const cases = [
                { hide: "", running: true },
                { hide: "mark", running: false },
                { hide: "box", running: false },
            ]
            for (const c of cases) {
                const box = createTemporaryObject(markInBox, test)
                if (c.hide === "mark")
                    box.mark.visible = false
                if (c.hide === "box")
                    box.visible = false
                tryVerify(() => findChild(box.mark, "markTurn") !== null)
                tryCompare(findChild(box.mark, "markTurn"), "running", c.running, 5000, "hidden: " + c.hide)
                if (c.hide !== "") {
                    box.visible = box.mark.visible = true
                    tryCompare(findChild(box.mark, "markTurn"), "running", true, 5000, "shown again")
                }
            }
        }

        Component {
            id: emptyComponent
            EmptyState { width: 400; height: 400; icon: "voicemail"; title: "No voicemail" }
        }

        function test_emptyStateWithNeitherTextNorButton() {
            const e = createTemporaryObject(emptyComponent, test)
            verify(findChild(e, "title").visible)
            verify(!findChild(e, "text").visible)
            verify(!findChild(e, "button").parent.visible)
            const full = createTemporaryObject(emptyComponent, test, {
                text: "Messages left for your extension appear here.",
                button: Qt.createComponent("qrc:/qt/qml/Kivo/Widgets/SettingsButton.qml") })
            verify(findChild(full, "text").visible)
            tryVerify(() => findChild(full, "button").item !== null)
            verify(findChild(full, "title").width <= 400 - 64)
        }
    }
}
