import QtQuick
import QtTest
import Kivo.Calls
import Kivo.CallScreen
import Kivo.Navigation
import Kivo.Testing

// The phone panel as the window places it: the dial pad, or the call screen while a call is
// up, unless the shell draws the call elsewhere.
Item {
    id: root
    width: 420
    height: 780

    Component {
        id: callScreen
        MobileCallScreen {}
    }
    Component {
        id: panelComponent
        PhonePanel {
            width: root.width
            height: root.height
            callView: callScreen
        }
    }
    Component {
        id: elsewhereComponent
        CallShownElsewhere {
            width: root.width
            height: root.height
            PhonePanel {
                objectName: "keypadPanel"
                anchors.fill: parent
                callView: callScreen
            }
        }
    }

    TestCase {
        name: "PhonePanelCall"
        when: windowShown
        visible: true

        function init() { FakeCalls.show([]) }

        function test_theCallScreenTakesThePadsPlaceWhileACallIsUp() {
            const panel = createTemporaryObject(panelComponent, root)
            const pad = findChild(panel, "dialPad")
            verify(pad.visible)
            compare(findChild(panel, "callScreen"), null)

            FakeCalls.show([{ id: "c1", phase: "active", number: "1203" }])
            tryVerify(() => findChild(panel, "callScreen") !== null)
            verify(!pad.visible)
            panel.topInset = 20
            const first = findChild(panel, "callScreen")
            compare(first.topInset, 20)

            // Another call takes the same screen, without the first one's open keypad or digits.
            first.model.showPanel(CallScreenModel.Keypad)
            first.model.pressDigit("5")
            FakeCalls.show([{ id: "c2", phase: "active", number: "1204" }])
            tryCompare(first.model, "remoteNumber", "1204")
            compare(findChild(panel, "callScreen"), first)
            compare(first.model.panel, CallScreenModel.Controls)
            compare(first.model.typedDigits, "")
            compare(first.topInset, 20)

            // Between calls it is kept, hidden, for the next one.
            FakeCalls.show([])
            tryVerify(() => pad.visible)
            verify(!first.visible)
            FakeCalls.show([{ id: "c3", phase: "ringing", direction: "incoming", number: "1205" }])
            tryVerify(() => first.visible)
            compare(findChild(panel, "callScreen"), first)
            compare(first.model.remoteNumber, "1205")
            verify(!pad.visible)
        }

        function focusWithin(item) {
            for (let f = root.Window.activeFocusItem; f; f = f.parent)
                if (f === item)
                    return true
            return false
        }

        // What is typed goes where the user sees it: to the call while one is up (a hidden dial
        // field would keep collecting digits), to the dial field once the call is gone, and to
        // the kept call screen again on the next call.
        function test_theKeyboardFollowsWhatTheSectionShows() {
            const panel = createTemporaryObject(panelComponent, root)
            const pad = findChild(panel, "dialPad")
            pad.field.takeFocus()
            tryVerify(() => focusWithin(pad))

            FakeCalls.show([{ id: "c1", phase: "active", number: "1203" }])
            tryVerify(() => findChild(panel, "callScreen") !== null)
            const screen = findChild(panel, "callScreen")
            tryVerify(() => focusWithin(screen), 5000, "the call has the keyboard")

            FakeCalls.show([])
            tryVerify(() => focusWithin(pad), 5000, "the dial field has the keyboard after the call")

            FakeCalls.show([{ id: "c2", phase: "active", number: "1204" }])
            tryVerify(() => screen.visible)
            tryVerify(() => focusWithin(screen), 5000, "the next call has the keyboard")
        }

        function test_underTheCallPageThePanelKeepsItsPad() {
            const holder = createTemporaryObject(elsewhereComponent, root)
            const panel = findChild(holder, "keypadPanel")
            FakeCalls.show([{ id: "c1", phase: "active", number: "1203" }])
            verify(panel.model.hasCall)
            compare(findChild(panel, "callScreen"), null)
            verify(findChild(panel, "dialPad").visible)
        }
    }
}
