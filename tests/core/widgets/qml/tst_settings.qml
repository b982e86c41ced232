import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// Settings rows and their pieces: dividers between rows, the value cut at 280, the badge's
// shape, rows and buttons that answer only with a tap function, the switch in both looks.
Item {
    id: test
    width: 420
    height: 700

    TestCase {
        name: "Settings"
        when: windowShown

        Component { id: rowComponent; SettingsRow { title: "Ringtone" } }
        Component { id: badgeComponent; SettingsBadge {} }
        Component { id: buttonComponent; SettingsButton { label: "Check for updates" } }
        Component { id: switchComponent; KivoSwitch {} }

        function sectionWith(n) {
            let rows = ""
            for (let i = 0; i < n; ++i)
                rows += "SettingsRow { title: 'Row " + i + "' } "
            return createTemporaryQmlObject("import QtQuick; import Kivo.Widgets; SettingsSection { width: 400; " + rows + "}", test)
        }
        function dividers(section) {
            let n = 0
            const walk = item => {
                for (let i = 0; i < item.children.length; ++i) {
                    const c = item.children[i]
                    if (c.objectName === "divider" && c.visible)
                        ++n
                    walk(c)
                }
            }
            walk(section)
            return n
        }

        function test_dividersOnlyBetweenRows() {
            compare(dividers(sectionWith(1)), 0)
            compare(dividers(sectionWith(3)), 2)
        }

        function test_longValueIsCutAt280() {
            const row = createTemporaryObject(rowComponent, test, {
                width: 400, value: "https://pbx.example-organisation-with-a-rather-long-name.com" })
            const value = findChild(row, "value")
            verify(value.truncated)
            compare(value.width, 264, "280 with the 16 before it")
            const brief = createTemporaryObject(rowComponent, test, { width: 400, value: "Soft" })
            verify(!findChild(brief, "value").truncated)
        }

        function test_rowsAnswerOnlyWithATapFunction() {
            let taps = 0
            const still = createTemporaryObject(rowComponent, test, { width: 400 })
            mouseClick(still)
            const live = createTemporaryObject(rowComponent, test, { width: 400, y: 60, tap: () => ++taps })
            mouseClick(live)
            compare(taps, 1)
            live.forceActiveFocus()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            compare(taps, 3)
            verify(!still.activeFocusOnTab)
            verify(live.activeFocusOnTab)
            verify(live.implicitHeight >= 44)
        }

        function test_badgeIsACircleForOneDigitAndWidensForMore() {
            const seven = createTemporaryObject(badgeComponent, test, { count: 7 })
            const pill = findChild(seven, "pill")
            compare(pill.width, 15)
            compare(pill.height, 15)
            const many = createTemporaryObject(badgeComponent, test, { count: 120 })
            verify(findChild(many, "pill").width > 15)
            compare(seven.width, 8 + 15, "8 before it")
        }

        function test_buttonIsDisabledWithoutATapFunction() {
            let taps = 0
            const off = createTemporaryObject(buttonComponent, test, { width: 300 })
            verify(!off.enabled)
            compare(off.height, 24)
            const on = createTemporaryObject(buttonComponent, test, { width: 300, y: 40, tap: () => ++taps })
            verify(on.enabled)
            mouseClick(on)
            compare(taps, 1)
        }

        function test_switchReportsTheNewValueAndFollowsTheLook_data() {
            return [{ tag: "glass", glass: true, w: 63 * 0.72, h: 28 * 0.72 }, { tag: "plain", glass: false, w: 46, h: 28 }]
        }

        function test_switchReportsTheNewValueAndFollowsTheLook(data) {
            KivoTest.setGlass(data.glass)
            let got = []
            const s = createTemporaryObject(switchComponent, test, { checked: false, change: on => got.push(on) })
            fuzzyCompare(s.width, data.w, 0.01)
            fuzzyCompare(s.height, data.h, 0.01)
            mouseClick(s)
            compare(got, [true])
            compare(s.checked, false, "the caller keeps the value")
            const inert = createTemporaryObject(switchComponent, test, { checked: true, y: 40 })
            verify(!inert.enabled, "no change function: disabled")
            KivoTest.setGlass(!data.glass)
            fuzzyCompare(s.width, data.glass ? 46 : 63 * 0.72, 0.01)
            KivoTest.setGlass(true)
        }
    }
}
