import QtQuick
import QtTest
import Kivo.CallScreen
import Kivo.Testing

Item {
    id: root
    width: 420
    height: 780

    Component {
        id: screenComponent
        MobileCallScreen { width: root.width; height: root.height }
    }

    TestCase {
        name: "CallScreen"
        when: windowShown
        visible: true

        function show(calls) {
            FakeCalls.show(calls)
            FakeCalls.clearOps()
            const screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            return screen
        }
        function disc(screen, label) {
            return findDisc(screen, label)
        }
        function findDisc(item, label) {
            if (item.label === label && item.diameter !== undefined && item.visible)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findDisc(item.children[i], label)
                if (found)
                    return found
            }
            if (item.contentItem) {
                const found = findDisc(item.contentItem, label)
                if (found)
                    return found
            }
            return null
        }
        function press(screen, label) {
            const d = disc(screen, label)
            verify(d, "a button " + label)
            mouseClick(d, d.width / 2, d.diameter / 2)
        }

        function test_onlyEndWorksBeforeTheCallIsActive_data() {
            return [{ tag: "dialing", phase: "dialing" }, { tag: "ringing out", phase: "ringing" },
                    { tag: "connecting", phase: "connecting" }]
        }
        function test_onlyEndWorksBeforeTheCallIsActive(data) {
            const screen = show([{ id: "c1", direction: "outgoing", phase: data.phase, number: "1203" }])
            for (const label of ["Transfer", "Hold", "Mute", "Add", "Keypad"]) {
                const d = disc(screen, label)
                verify(d, label)
                compare(d.enabled, false, label)
                compare(d.opacity, 0.4, label)
                mouseClick(d, d.width / 2, d.diameter / 2)
            }
            compare(FakeCalls.ops, [])
            press(screen, "End")
            compare(FakeCalls.ops, ["hangup c1"])
        }

        function test_holdAndMuteActOnTheCall() {
            const screen = show([{ id: "c1", phase: "active", number: "1203", answered: 5 }])
            press(screen, "Hold")
            press(screen, "Mute")
            compare(FakeCalls.ops, ["held c1 1", "muted c1 1"])
            tryVerify(() => disc(screen, "Resume") !== null && disc(screen, "Resume").toggled)
            press(screen, "Resume")
            compare(FakeCalls.ops[2], "held c1 0")
        }

        function test_addIsOffOnlyWhileAnotherCallIsHeld() {
            let screen = show([{ id: "c1", phase: "active", number: "1203" },
                               { id: "c2", phase: "active", held: true, number: "1204" }])
            compare(disc(screen, "Add").enabled, false)
            screen.destroy()
            screen = show([{ id: "c1", phase: "active", number: "1203" }])
            compare(disc(screen, "Add").enabled, true)
        }

        function test_keypadSendsTonesAndKeepsThemAcrossReopening() {
            const screen = show([{ id: "c1", phase: "active", number: "1203" }])
            press(screen, "Keypad")
            compare(screen.model.panel, CallScreenModel.Keypad)
            screen.model.pressDigit("1")
            screen.model.pressDigit("#")
            compare(FakeCalls.ops, ["dtmf c1 1", "dtmf c1 #"])
            screen.model.showPanel(CallScreenModel.Controls)
            press(screen, "Keypad")
            compare(screen.model.typedDigits, "1#")
        }

        function test_transferWithBlankDoesNothingAndATargetClosesThePanel() {
            const screen = show([{ id: "c1", phase: "active", number: "1203" }])
            press(screen, "Transfer")
            compare(screen.model.panel, CallScreenModel.Transfer)
            verify(!screen.model.transferTo("   "))
            compare(screen.model.panel, CallScreenModel.Transfer)
            verify(screen.model.transferTo(" 1205 "))
            compare(FakeCalls.ops, ["transfer c1 1205"])
            compare(screen.model.panel, CallScreenModel.Controls)
        }

        function test_enterAnswersAndEscapeDeclinesARingingCall() {
            let screen = show([{ id: "c1", direction: "incoming", phase: "ringing", number: "1203" }])
            tryVerify(() => screen.model.ringingIn)
            keyClick(Qt.Key_Return)
            compare(FakeCalls.ops, ["answer c1"])
            screen.destroy()
            screen = show([{ id: "c2", direction: "incoming", phase: "ringing", number: "1203" }])
            keyClick(Qt.Key_Escape)
            compare(FakeCalls.ops, ["hangup c2"])
        }

        function test_anEndedCallGoesAtTheFirstClick() {
            const screen = show([{ id: "c1", phase: "ended", number: "1203", endReason: "busy" }])
            compare(screen.model.statusText, "Busy")
            mouseClick(screen, 10, 200)
            compare(FakeCalls.ops, ["dismiss c1"])
        }

        function test_aCallThatEndsWhileAPanelIsOpenReturnsToTheControls() {
            const screen = show([{ id: "c1", phase: "active", number: "1203", answered: 10 }])
            screen.model.showPanel(CallScreenModel.Add)
            FakeCalls.show([{ id: "c1", phase: "ended", number: "1203", answered: 10 }])
            compare(screen.model.panel, CallScreenModel.Controls)
            verify(disc(screen, "Call again"))
        }

        function test_waitingCallAnswersReplaceTheGrid() {
            const screen = show([{ id: "c1", phase: "active", number: "1203" },
                                 { id: "w", direction: "incoming", phase: "ringing", number: "1209" }])
            verify(!disc(screen, "Transfer"))
            press(screen, "Hold & Answer")
            compare(FakeCalls.ops, ["answer w"])
        }
    }
}
