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

            // Another call gets a screen of its own, without the first one's open keypad.
            first.model.showPanel(CallScreenModel.Keypad)
            FakeCalls.show([{ id: "c2", phase: "active", number: "1204" }])
            tryVerify(() => findChild(panel, "callScreen") !== null && findChild(panel, "callScreen") !== first)
            compare(findChild(panel, "callScreen").model.panel, CallScreenModel.Controls)
            compare(findChild(panel, "callScreen").topInset, 20)

            FakeCalls.show([])
            tryVerify(() => findChild(panel, "callScreen") === null)
            verify(pad.visible)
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
