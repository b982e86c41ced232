import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// The "Go to date" picker: which days can be picked, loading each month once, the busy mark,
// the month steps and the Persian calendar.
Item {
    id: test
    width: 380
    height: 520

    Component {
        id: pickerComponent
        DayPicker {
            width: 380
            height: 520
        }
    }

    TestCase {
        name: "DayPicker"
        when: windowShown

        function init() { KivoTest.setLanguage("en") }

        function dayNumber(y, m, d) { return Math.floor(Date.UTC(y, m - 1, d) / 86400000) }

        function makePicker(properties) {
            const picker = createTemporaryObject(pickerComponent, test, properties)
            verify(picker)
            picker.model.today = new Date(2024, 2, 15)
            waitForItemPolished(findChild(picker, "grid"))
            return picker
        }
        function enabledDays(picker) {
            return picker.model.days.filter(d => d.enabled).map(d => d.day)
        }

        function test_onlyPastDaysWithItemsArePicked() {
            let asked = []
            const picker = makePicker({
                initial: new Date(2024, 2, 10),
                loadMonth: (start, end) => {
                    asked.push([start.getDate(), start.getMonth(), end.getMonth()])
                    return [dayNumber(2024, 3, 2), dayNumber(2024, 3, 15), dayNumber(2024, 3, 20)]
                }
            })
            compare(asked, [[1, 2, 3]], "the month's first day and the next month's")
            compare(findChild(picker, "monthLabel").text, "March 2024")
            compare(enabledDays(picker), [2, 15], "the 20th lies ahead")
            verify(!findChild(picker, "nextMonth").enabled, "no month after the current one")

            const picked = signalSpy.createObject(test, { target: picker, signalName: "picked" })
            waitForItemPolished(findChild(picker, "grid"))
            mouseClick(findChild(picker, "day20"))
            compare(picked.count, 0)
            mouseClick(findChild(picker, "day2"))
            compare(picked.count, 1)
            const day = picked.signalArguments[0][0]
            compare([day.getFullYear(), day.getMonth(), day.getDate(), day.getHours()], [2024, 2, 2, 0])
        }

        function test_eachMonthLoadsOnce() {
            let loads = 0
            const picker = makePicker({ initial: new Date(2024, 2, 10), loadMonth: () => { loads++; return null } })
            compare(loads, 1)
            compare(enabledDays(picker).length, 15, "a loader that cannot tell leaves every past day")
            mouseClick(findChild(picker, "previousMonth"))
            compare(findChild(picker, "monthLabel").text, "February 2024")
            compare(loads, 2)
            verify(findChild(picker, "nextMonth").enabled)
            mouseClick(findChild(picker, "nextMonth"))
            compare(findChild(picker, "monthLabel").text, "March 2024")
            compare(loads, 2, "the month seen before comes from the cache")
        }

        function test_busyUntilTheMonthArrives_data() {
            return [
                { tag: "waits", enableWhileLoading: false, busy: true, before: 0 },
                { tag: "enabled while loading", enableWhileLoading: true, busy: false, before: 15 },
            ]
        }
        function test_busyUntilTheMonthArrives(data) {
            let answer = null
            const picker = makePicker({
                initial: new Date(2024, 2, 10),
                enableWhileLoading: data.enableWhileLoading,
                loadMonth: () => new Promise(resolve => answer = resolve)
            })
            compare(picker.model.busy, data.busy)
            compare(findChild(picker, "busy").visible, data.busy)
            compare(enabledDays(picker).length, data.before)
            answer([dayNumber(2024, 3, 4)])
            tryVerify(() => enabledDays(picker).length === 1)
            compare(enabledDays(picker), [4])
            verify(!picker.model.busy)
            verify(!findChild(picker, "busy").visible)
        }

        function test_aFailedLoadLeavesThePastDaysOpen() {
            const picker = makePicker({ initial: new Date(2024, 2, 10), loadMonth: () => Promise.reject(new Error("offline")) })
            tryCompare(picker.model, "busy", false)
            compare(enabledDays(picker).length, 15)
        }

        function test_todayIsFilledEvenWhenItCannotBePicked() {
            const picker = makePicker({ initial: new Date(2024, 2, 10), loadMonth: () => [] })
            const today = picker.model.days.filter(d => d.today)
            compare(today.length, 1)
            compare(today[0].day, 15)
            verify(!today[0].enabled)
            verify(!findChild(picker, "day15").enabled)
        }

        function test_pickingADayInASheetClosesItWithTheDay() {
            let result = null
            KivoKit.showGlassSheet(test, sheetPicker).then(day => result = day)
            const sheet = () => findChild(test.Window.window.contentItem, "kivoSheet")
            tryVerify(() => sheet() && sheet().opened)
            const picker = findChild(sheet().contentItem, "sheetPicker")
            picker.model.today = new Date(2024, 2, 15)
            waitForItemPolished(findChild(picker, "grid"))
            mouseClick(findChild(picker, "day7"))
            tryVerify(() => result !== null)
            compare([result.getFullYear(), result.getMonth(), result.getDate()], [2024, 2, 7])
            tryVerify(() => !sheet())
        }

        function test_persianShowsJalaliMonthsFromSaturday() {
            KivoTest.setLanguage("fa")
            // 1 Dey 1403 fell on Saturday 21 December 2024.
            const picker = makePicker({ initial: new Date(2024, 11, 25) })
            picker.LayoutMirroring.enabled = true
            picker.LayoutMirroring.childrenInherit = true
            picker.model.today = new Date(2025, 0, 30)
            compare(findChild(picker, "monthLabel").text, "دی ۱۴۰۳")
            compare(picker.model.blanks, 0)
            compare(picker.model.days.length, 30)
            compare(picker.model.weekdays[0], "ش")
            const grid = findChild(picker, "grid")
            const first = findChild(picker, "day1")
            verify(first.mapToItem(grid, 0, 0).x > grid.width / 2, "right to left: the week starts at the right")
        }
    }

    Component {
        id: sheetPicker
        DayPicker {
            objectName: "sheetPicker"
            initial: new Date(2024, 2, 10)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
