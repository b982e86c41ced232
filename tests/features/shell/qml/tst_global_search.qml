import QtQuick
import QtTest
import Kivo.Navigation
import Kivo.Shell
import Kivo.ShellTest

// Opening the search: a dialog from 900 wide (sized into the window), a page below; one at a
// time; Escape closes it and the next one starts empty. And the title strip's menu.
Item {
    id: root
    width: 1000
    height: 700

    GlobalSearch { id: opener; anchors.fill: parent }
    AppShortcuts { id: shortcuts; anchors.fill: parent }
    AppMenuBar { id: menuBar; model: shortcuts.menus; x: 80; y: 14 }

    TestCase {
        name: "GlobalSearch"
        when: windowShown

        function openAt(width, height) {
            root.width = width
            root.height = height
            const popup = opener.open()
            tryCompare(popup, "opened", true)
            return popup
        }
        function closeIt(popup) {
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'closed' }", root)
            spy.target = popup
            keyClick(Qt.Key_Escape)
            spy.wait(2000)
            compare(opener.current, null)
        }

        function test_dialogFromNineHundredWide() {
            const popup = openAt(900, 700)
            compare(popup.objectName, "searchDialog")
            compare(popup.width, 620)
            compare(popup.height, 560, "a 700 high window gives the 560 cap")
            compare(opener.open(), popup, "one search at a time")
            closeIt(popup)
        }

        function test_smallWindowsRaiseTheSheetTo240() {
            const popup = openAt(1000, 250)
            compare(popup.height, 240)
            closeIt(popup)
        }

        function test_pageBelowNineHundred() {
            const popup = openAt(899, 700)
            compare(popup.objectName, "searchPagePopup")
            compare(popup.width, 899)
            closeIt(popup)
        }

        function test_typingThenClosingStartsEmptyNextTime() {
            let popup = openAt(1000, 700)
            const page = findChild(popup.contentItem, "searchPage")
            tryVerify(() => findChild(page, "searchBar").input.activeFocus)
            keyClick("a"); keyClick("l"); keyClick("i")
            tryCompare(page.model, "rowCount", 3)
            closeIt(popup)
            popup = openAt(1000, 700)
            const again = findChild(popup.contentItem, "searchPage")
            compare(again.model.text, "")
            compare(again.model.body, "empty")
            closeIt(popup)
        }

        function menuTitles() {
            const titles = []
            for (let i = 0; i < menuBar.children.length; ++i)
                if (menuBar.children[i].objectName === "menuTitle")
                    titles.push(menuBar.children[i])
            return titles
        }
        function callMenuItems() {
            const menu = findChild(menuTitles()[2], "appMenu")
            const items = []
            for (let i = 0; i < menu.count; ++i)
                items.push(menu.itemAt(i))
            return items
        }

        function test_menuBarRunsItsItems() {
            root.width = 1000
            ShellTest.setCall("")
            const titles = menuTitles()
            compare(titles.length, 5)
            mouseClick(titles[3])   // Go
            const menu = findChild(titles[3], "appMenu")
            tryCompare(menu, "opened", true)
            compare(menu.count, 5)
            // What a screen reader hears of each item: its label, as a menu item.
            const names = []
            for (let i = 0; i < menu.count; ++i) {
                compare(menu.itemAt(i).Accessible.role, Accessible.MenuItem)
                names.push(menu.itemAt(i).Accessible.name)
            }
            compare(names, ["Keypad", "Calls", "Contacts", "Voicemail", "Settings"])
            mouseClick(menu.itemAt(2))  // Contacts
            compare(Navigation.section, AppSection.Contacts)
            tryCompare(menu, "opened", false)
        }

        // A call changes what the Call menu offers several times, and every call does it again:
        // the titles and items stay and follow, and none is left behind beside them.
        function test_menusFollowACallInPlace() {
            ShellTest.setCall("")
            const titles = menuTitles()
            const items = callMenuItems()
            compare(items.map(i => i.Accessible.name), ["Answer", "Hang Up", "Mute", "Hold"])
            const steps = [
                {call: ["ringing", true], labels: ["Answer", "Decline", "Mute", "Hold"], enabled: [true, true, false, false]},
                {call: ["active", false, true, false], labels: ["Answer", "Hang Up", "Unmute", "Hold"], enabled: [false, true, true, true]},
                {call: ["active", false, false, true], labels: ["Answer", "Hang Up", "Mute", "Resume"], enabled: [false, true, true, true]},
                {call: ["ended"], labels: ["Answer", "Hang Up", "Mute", "Hold"], enabled: [false, false, false, false]},
                {call: [""], labels: ["Answer", "Hang Up", "Mute", "Hold"], enabled: [false, false, false, false]},
            ]
            for (let round = 0; round < 2; ++round) {
                for (const step of steps) {
                    ShellTest.setCall(...step.call)
                    wait(0) // what a change let go of is deleted on the next turn
                    const now = callMenuItems()
                    compare(now.map(i => i.Accessible.name), step.labels, JSON.stringify(step.call))
                    compare(now.map(i => i.enabled), step.enabled, JSON.stringify(step.call))
                    verify(menuTitles().every((t, i) => t === titles[i]), "the same titles")
                    verify(now.length === items.length && now.every((item, i) => item === items[i]), "the same items, in place")
                }
            }
        }
    }
}
