import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Navigation
import Kivo.Shell
import Kivo.ShellTest
import Kivo.L10n
import Kivo.Test

// The shortcuts and type-to-dial around a window's content: Ctrl plus a digit shows a section,
// the Call shortcuts act on the current call, digits typed outside text fields reach the dial
// pad, and Escape lets go of a section's field.
Item {
    id: root
    width: 1000
    height: 700

    AppShortcuts {
        id: shortcuts
        anchors.fill: parent
        TextField { id: field; objectName: "field"; width: 200 }
    }
    SignalSpy { id: typed; target: Navigation; signalName: "dialInput" }

    TestCase {
        name: "AppShortcuts"
        when: windowShown

        function init() {
            ShellTest.setCall("")
            ShellTest.clearLog()
            typed.clear()
            root.forceActiveFocus()
            root.Window.window.width = 1000
        }

        function test_ctrlDigitShowsItsSection() {
            keyClick(Qt.Key_2, Qt.ControlModifier)
            compare(Navigation.section, AppSection.Contacts)
            keyClick(Qt.Key_4, Qt.ControlModifier)
            compare(Navigation.section, AppSection.Settings)
            keyClick(Qt.Key_1, Qt.ControlModifier)
            compare(Navigation.section, AppSection.Recents)
            compare(typed.count, 0, "Ctrl plus a digit is the menu's, not the dial pad's")
        }

        function test_callShortcutsFollowTheCall() {
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(ShellTest.log, [], "no call: nothing to answer")
            ShellTest.setCall("ringing", true)
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            keyClick(Qt.Key_M, Qt.ControlModifier | Qt.ShiftModifier)
            compare(ShellTest.log, ["answer c1"], "mute waits for the call to be active")
            ShellTest.setCall("active", false, true, true)
            keyClick(Qt.Key_M, Qt.ControlModifier | Qt.ShiftModifier)
            keyClick(Qt.Key_H, Qt.ControlModifier | Qt.ShiftModifier)
            keyClick(Qt.Key_Period, Qt.ControlModifier)
            compare(ShellTest.log, ["answer c1", "mute c1 0", "hold c1 0", "hangup c1"])
        }

        function test_menusRetitleInPersian() {
            const call = shortcuts.menus.menus[2]
            compare(call.title, "Call")
            KivoTest.setLanguage("fa")
            compare(shortcuts.menus.menus[2].title, "تماس", "every menu's title is in the interface's language")
            compare(shortcuts.menus.menus[0].title, "کیوو")
            compare(shortcuts.menus.menus[2].items[0].label, "پاسخ")
            KivoTest.setLanguage("en")
            compare(shortcuts.menus.menus[0].title, "Kivo")
        }

        function test_digitsGoToTheDialPad() {
            keyClick(Qt.Key_5)
            keyClick("#")
            compare(typed.count, 2)
            compare(typed.signalArguments[0][0], "5")
            compare(typed.signalArguments[1][0], "#")
            keyClick(Qt.Key_A)
            compare(typed.count, 2)
            ShellTest.setCall("ended")
            keyClick(Qt.Key_7)
            compare(typed.count, 2, "not while a call is shown, even an ended one")
        }

        function test_aFocusedFieldKeepsItsDigitsAndEscapeLetsGo() {
            field.text = ""
            field.forceActiveFocus()
            keyClick(Qt.Key_0)
            compare(field.text, "0")
            compare(typed.count, 0)
            keyClick(Qt.Key_Escape)
            verify(!field.activeFocus)
            keyClick(Qt.Key_0)
            compare(typed.count, 1)
        }

        function test_narrowWindowShowsTheKeypadFirst() {
            Navigation.show(AppSection.Contacts)
            root.Window.window.width = 600
            keyClick(Qt.Key_3)
            compare(Navigation.section, AppSection.Keypad)
            tryCompare(typed, "count", 1)
            compare(typed.signalArguments[0][0], "3")
        }
    }
}
