import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// The pick-one row: what it shows, when its pane opens, the search from seven options on,
// how high the pane may grow, and one report per pick.
Item {
    id: test
    width: 420
    height: 700

    TestCase {
        name: "SettingsSelect"
        when: windowShown

        Component {
            id: selectComponent
            SettingsSelect { width: 400; title: "Microphone"; placeholder: "Select" }
        }

        function options(n) {
            const out = []
            const names = ["System default", "Microphone", "USB Headset", "Webcam microphone", "Dock audio",
                           "Bluetooth headset", "Line in", "Microphone array"]
            for (let i = 0; i < n; ++i)
                out.push({ value: i, label: names[i] })
            return out
        }
        function pane(select) { return findChild(select, "kivoSelectPane") }
        function openPane(select) {
            mouseClick(select)
            tryVerify(() => pane(select).opened)
            return pane(select)
        }

        function test_valueShown_data() {
            return [
                { tag: "a match", selected: 2, none: "", placeholder: "Select", shown: "USB Headset" },
                { tag: "no match, none label", selected: 9, none: "System default", placeholder: "Select", shown: "System default" },
                { tag: "no match, placeholder", selected: 9, none: "", placeholder: "None found", shown: "None found" },
                { tag: "nothing chosen", selected: undefined, none: "", placeholder: "Select", shown: "Select" },
            ]
        }
        function test_valueShown(data) {
            const s = createTemporaryObject(selectComponent, test, {
                options: options(3), selected: data.selected, noneLabel: data.none, placeholder: data.placeholder })
            compare(s.value, data.shown)
        }

        function test_noOptionsNoNoneCannotOpen() {
            const s = createTemporaryObject(selectComponent, test, { options: [], placeholder: "None found" })
            compare(s.value, "None found")
            mouseClick(s)
            verify(!pane(s).visible)
        }

        function test_searchFromSevenOptionsFocused_data() {
            return [{ tag: "six", n: 6, search: false }, { tag: "seven", n: 7, search: true }]
        }
        function test_searchFromSevenOptionsFocused(data) {
            const s = createTemporaryObject(selectComponent, test, { options: options(data.n), selected: 1 })
            const p = openPane(s)
            const field = findChild(p.contentItem, "search")
            compare(field.parent.parent.visible, data.search)
            if (data.search)
                tryVerify(() => field.activeFocus)
            mouseClick(s)
            tryVerify(() => !p.visible)
        }

        function test_queryIsTrimmedAndFolded() {
            const s = createTemporaryObject(selectComponent, test, { options: options(8), noneLabel: "Default" })
            const p = openPane(s)
            tryVerify(() => findChild(p.contentItem, "search").activeFocus)
            keyClick(Qt.Key_Space)
            for (const c of "MICRO")
                keyClick(c)
            keyClick(Qt.Key_Space)
            compare(s.model.entries.map(e => e.label), ["Microphone", "Webcam microphone", "Microphone array"])
            for (let i = 0; i < 7; ++i)
                keyClick(Qt.Key_Backspace)
            for (const c of "xyz")
                keyClick(c)
            compare(s.model.entries.length, 0)
            const none = findChild(p.contentItem, "noMatches")
            verify(none.parent.visible)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !p.visible)
            compare(s.model.query, "", "closing clears the search")
        }

        function test_paneHeightFollowsTheRoomBelow_data() {
            return [{ tag: "100 px below", y: 700 - 100 - 44, max: 120 }, { tag: "500 px below", y: 700 - 500 - 44, max: 360 }]
        }
        function test_paneHeightFollowsTheRoomBelow(data) {
            const s = createTemporaryObject(selectComponent, test, { options: options(8), y: data.y })
            openPane(s)
            compare(s.paneMaxHeight, data.max)
            verify(pane(s).height <= data.max)
            keyClick(Qt.Key_Escape)
        }

        function test_onePickOneReportAndTheNoneEntry() {
            const s = createTemporaryObject(selectComponent, test, { options: options(3), selected: 1, noneLabel: "Default" })
            const picks = []
            s.picked.connect(v => picks.push(v))
            let p = openPane(s)
            const list = p.contentItem.children[1]
            tryVerify(() => list.count === 4)
            mouseClick(list.itemAtIndex(3))
            tryVerify(() => !p.visible)
            compare(picks, [2])
            p = openPane(s)
            tryVerify(() => list.itemAtIndex(0) !== null)
            verify(list.itemAtIndex(2).modelData.checked, "the current value carries the check")
            mouseClick(list.itemAtIndex(0))
            tryVerify(() => !p.visible)
            compare(picks.length, 2)
            compare(picks[1], undefined)
        }

        function test_paneSitsBelowTheRowAtTheEndSide_data() {
            return [{ tag: "ltr", language: "en" }, { tag: "rtl", language: "fa" }]
        }
        function test_paneSitsBelowTheRowAtTheEndSide(data) {
            KivoTest.setLanguage(data.language)
            const s = createTemporaryObject(selectComponent, test, { options: options(3) })
            s.LayoutMirroring.enabled = data.language === "fa"
            const p = openPane(s)
            compare(p.y, s.height + 4)
            compare(p.width, 240)
            if (data.language === "fa")
                compare(p.x, 8)
            else
                compare(p.x + p.width, s.width - 8)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !p.visible)
            KivoTest.setLanguage("en")
        }

        function test_switchingTheLookRedrawsAnOpenPane() {
            KivoTest.setGlass(true)
            const s = createTemporaryObject(selectComponent, test, { options: options(3) })
            const p = openPane(s)
            verify(p.background.item.toString().indexOf("LiquidPanel") >= 0)
            KivoTest.setGlass(false)
            verify(p.visible)
            verify(p.background.item.toString().indexOf("PlainSurface") >= 0)
            keyClick(Qt.Key_Escape)
            KivoTest.setGlass(true)
        }
    }
}
