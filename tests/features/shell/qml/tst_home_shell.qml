import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Navigation
import Kivo.Shell
import Kivo.Testing

// The home shell in its window: which layout a width gives, a call that takes the front over
// what lies on top, and the narrow layout's settings panel.
TestCase {
    id: test
    name: "HomeShell"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    Component {
        id: shellView
        HomeShell {}
    }
    Component {
        id: modalPopup
        Popup {
            modal: true
            width: 200
            height: 120
        }
    }
    Component {
        id: page
        Item {}
    }

    // The first visible item named `name` under `item`, depth first.
    function visibleNamed(item, name) {
        if (!item || !item.visible)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = visibleNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function init() {
        FakeHome.change({ calls: [], callerPane: false, section: "recents" })
        test.Window.window.width = 1000
    }

    function test_900WideIsTheWideLayoutAnd899TheNarrow() {
        FakeHome.change({ section: "contacts" })
        const shell = createTemporaryObject(shellView, test, { width: 900, height: 700 })
        tryCompare(shell.layout, "objectName", "wideLayout")
        tryVerify(() => visibleNamed(shell, "sidePane") !== null)
        shell.width = 899
        tryCompare(shell.layout, "objectName", "narrowLayout")
        compare(shell.model.shown, AppSection.Contacts, "the section survives the switch")
        tryVerify(() => !visibleNamed(shell, "sidePane"), 5000, "the wide layout has gone")
        shell.width = 900
        tryCompare(shell.layout, "objectName", "wideLayout")
        compare(shell.model.shown, AppSection.Contacts)
    }

    function test_aSecondRingingCallClosesWhatLiesOverTheShell() {
        FakeHome.change({ calls: [{ id: "a", phase: "active" }] })
        const shell = createTemporaryObject(shellView, test, { width: 1000, height: 700 })
        tryCompare(shell.layout, "objectName", "wideLayout")
        const navigator = findChild(shell, "navigator")
        // A menu declared inside a view, and a page pushed over the layout.
        const popup = createTemporaryObject(modalPopup, shell.layout)
        popup.open()
        navigator.push(page)
        tryCompare(popup, "opened", true)
        compare(navigator.depth, 2)

        FakeHome.change({ calls: [{ id: "a", phase: "active" }] })
        compare(popup.visible, true, "the same call changing brings nothing forward")

        FakeHome.change({ calls: [{ id: "a", phase: "active" },
                                  { id: "b", phase: "ringing", direction: "incoming" }] })
        tryCompare(popup, "visible", false)
        tryCompare(navigator, "depth", 1)
    }

    function test_aCallThatStartsClosesTheCallerPane() {
        FakeHome.change({ callerPane: true })
        const shell = createTemporaryObject(shellView, test, { width: 1000, height: 700 })
        tryCompare(shell.model, "callerPaneDue", true)
        FakeHome.change({ calls: [{ id: "c", phase: "dialing" }] })
        compare(shell.model.callerPaneDue, false)
        compare(shell.model.callUp, true)
    }

    function test_settingsOpenedFromContactsGoBackToContacts() {
        test.Window.window.width = 600
        FakeHome.change({ section: "contacts" })
        const shell = createTemporaryObject(shellView, test, { width: 600, height: 700 })
        tryCompare(shell.layout, "objectName", "narrowLayout")
        let me = null
        tryVerify(() => (me = visibleNamed(shell, "meButton")) !== null, 5000, "the Me button ends the header")
        mouseClick(me)
        tryCompare(shell.model, "settingsOpen", true)
        compare(shell.model.shown, AppSection.Recents, "the first section lies under the panel")
        const panel = findChild(shell, "settingsPanel")
        verify(panel)
        // Strictly: a comparison that forgives the last hundredth lets the slide be still moving.
        tryVerify(() => shell.layout.progress === 1, 2000, "the panel slides in")
        fuzzyCompare(findChild(shell, "settingsLayer").x, 0, 0.5)
        verify(!visibleNamed(shell, "tabs"), "the sections are covered once the panel is in")

        const back = visibleNamed(panel, "backButton")
        verify(back)
        mouseClick(back)
        tryCompare(shell.model, "shown", AppSection.Contacts)
        compare(shell.model.settingsOpen, false)
        tryVerify(() => findChild(shell, "settingsPanel") === null, 5000, "the panel goes once it has slid out")
        verify(visibleNamed(shell, "tabs"))
    }

    function test_narrowTheCallPageCoversTheAppOnceItHasShown() {
        test.Window.window.width = 600
        const shell = createTemporaryObject(shellView, test, { width: 600, height: 700 })
        tryCompare(shell.layout, "objectName", "narrowLayout")
        verify(shell.model.clearance > 0, "lists keep room under the bar")
        verify(visibleNamed(shell, "app"))
        FakeHome.change({ calls: [{ id: "n", phase: "ringing", direction: "incoming" }] })
        verify(findChild(shell, "callPage"), "the page comes with the call")
        tryCompare(shell.model, "callCoversApp", true)
        compare(shell.model.clearance, 0)
        verify(!visibleNamed(shell, "app"), "the app is taken away under the page")
        compare(findChild(shell, "barSlot").item, null, "and the bottom bar with it")
        FakeHome.change({ calls: [] })
        tryVerify(() => visibleNamed(shell, "app") !== null)
        verify(findChild(shell, "barSlot").item)
    }
}
