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

        function cleanup() { root.height = 780 }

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
        // Opens a pad and waits for its first frame: until then its keys are not laid out yet.
        function openPad(screen, label, name) {
            press(screen, label)
            const pad = findChild(screen, name)
            verify(pad, name)
            waitForRendering(pad)
            return pad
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
            // The phone panel's own keys, white on the dark screen; each sends on press.
            const one = findChild(screen, "key-1")
            verify(one)
            compare(one.ink, Qt.color("white"))
            mouseClick(one)
            mouseClick(findChild(screen, "key-hash"))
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

        function test_addTypesOnTheKeysAndPlacesTheCallLikeThePhonePanel() {
            const screen = show([{ id: "c1", phase: "active", number: "1203" }])
            const pad = openPad(screen, "Add", "addPad")
            compare(screen.model.panel, CallScreenModel.Add)
            for (const key of ["1", "2"])
                mouseClick(findChild(pad, "key-" + key))
            // Holding 0 turns the 0 just typed into "+".
            const zero = findChild(pad, "key-0")
            mousePress(zero)
            tryCompare(pad.model, "text", "12+", 2000)
            mouseRelease(zero)
            mouseClick(findChild(pad, "key-5"))
            compare(pad.model.text, "12+5")
            keyClick(Qt.Key_Return)
            compare(FakeCalls.ops, ["call 12+5 0"])
            compare(screen.model.panel, CallScreenModel.Controls)
        }

        // Both pads are the phone panel's dial pad: typed digits bring the colleagues whose
        // numbers fit, a chip fills its number, the delete key takes the last digit back, and
        // the call button acts on the number the field then holds.
        function test_padsSuggestAndCallTheChosenNumber_data() {
            return [{ tag: "transfer", button: "Transfer", pad: "transferPad", op: "transfer c1 1302" },
                    { tag: "add", button: "Add", pad: "addPad", op: "call 1302 0" }]
        }
        function test_padsSuggestAndCallTheChosenNumber(data) {
            const screen = show([{ id: "c1", phase: "active", number: "1203" }])
            const pad = openPad(screen, data.button, data.pad)
            // Nothing typed: no recent numbers to fall back on, so nothing to call yet.
            compare(pad.model.canCall, false)
            for (const key of ["1", "3", "0", "9"])
                mouseClick(findChild(pad, "key-" + key))
            const erase = findChild(pad, "deleteButton")
            tryVerify(() => erase.visible && erase.enabled)
            mouseClick(erase)
            compare(pad.model.text, "130")
            const chips = findChild(pad, "dialChips")
            tryCompare(chips, "count", 2)
            function chipOf(label) {
                for (let i = 0; i < chips.count; ++i) {
                    const chip = findChild(chips, "dialChip" + i)
                    if (chip && chip.label === label)
                        return chip
                }
                return null
            }
            tryVerify(() => chipOf("Mina Sadeghi") !== null)
            const mina = chipOf("Mina Sadeghi")
            waitForRendering(chips)
            verify(mina, "a suggestion for Mina")
            mouseClick(mina)
            compare(pad.model.text, "1302")
            compare(FakeCalls.ops, [])
            const call = findChild(pad, "callButton")
            verify(call.enabled)
            mouseClick(call)
            compare(FakeCalls.ops, [data.op])
            compare(screen.model.panel, CallScreenModel.Controls)
        }

        function test_padsFitTheNarrowScreen_data() {
            return [{ tag: "420x780", height: 780 }, { tag: "420x640", height: 640 }]
        }
        function test_padsFitTheNarrowScreen(data) {
            root.height = data.height
            const screen = show([{ id: "c1", phase: "active", number: "1203" }])
            const pad = openPad(screen, "Transfer", "transferPad")
            // Every key and the call button lie inside the screen, one below the other.
            let above = 0
            for (const name of ["key-1", "key-4", "key-7", "key-0", "callButton"]) {
                const item = findChild(pad, name)
                const at = item.mapToItem(screen, 0, 0)
                verify(at.y >= above, name + " below the row above it")
                verify(at.y + item.height <= screen.height, name + " inside the screen")
                above = at.y + item.height
            }
        }

        function test_callAgainDismissesTheEndedCallAndDialsOnItsLine() {
            const screen = show([{ id: "c1", phase: "ended", number: "1203", lineId: 2, endReason: "busy" }])
            // The click that would dismiss the ended screen anywhere else reaches the button.
            press(screen, "Call again")
            compare(FakeCalls.ops, ["dismiss c1", "call 1203 2"])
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

        function choiceSheet() { return findChild(root.Window.window.contentItem, "kivoChoice") }
        function openMessage(screen) {
            const capsule = findChild(screen, "messageCapsule")
            verify(capsule && capsule.visible)
            mouseClick(capsule)
            tryVerify(() => choiceSheet() && choiceSheet().opened)
        }

        // The entries: the three replies, then "Custom…".
        function test_aQuickReplyDeclinesSendsAndTellsHowItWent_data() {
            return [
                { tag: "sent", number: "09121234567", entry: "choice1", text: "I'll call you back.", toast: "Message sent",
                  kind: "done" },
                { tag: "refused", number: "09350000000", entry: "choice2", text: "I'm in a meeting.",
                  toast: "Couldn't send the message", kind: "error" },
            ]
        }
        function test_aQuickReplyDeclinesSendsAndTellsHowItWent(data) {
            const screen = show([{ id: "c1", direction: "incoming", phase: "ringing", number: data.number }])
            openMessage(screen)
            mouseClick(findChild(choiceSheet().contentItem, data.entry))
            tryCompare(FakeCalls, "texted", ["reply " + data.number + " " + data.text])
            compare(FakeCalls.ops, ["hangup c1"])
            tryVerify(() => {
                const toast = findChild(root.Window.window.contentItem, "kivoToast")
                return toast && toast.entry.message === data.toast && toast.entry.kind === data.kind
            })
        }

        function test_customHangsUpAndStartsTheSms() {
            const screen = show([{ id: "c1", direction: "incoming", phase: "ringing", number: "09121234567" }])
            openMessage(screen)
            mouseClick(findChild(choiceSheet().contentItem, "choice3"))
            tryCompare(FakeCalls, "texted", ["sms 09121234567 ch1"])
            compare(FakeCalls.ops, ["hangup c1"])
        }

        // In a wide window the replies open at the Message button, not as a sheet from the bottom
        // of the window.
        function test_quickRepliesInAWideWindowOpenUnderTheMessageButton() {
            const window = root.Window.window
            const before = window.width
            window.width = 1000
            const screen = show([{ id: "c1", direction: "incoming", phase: "ringing", number: "09121234567" }])
            const capsule = findChild(screen, "messageCapsule")
            mouseClick(capsule)
            const menu = () => findChild(window.contentItem, "kivoRowMenu")
            tryVerify(() => menu() && menu().opened)
            verify(!choiceSheet())
            window.width = before
            // Low in the window it opens above the button, beside it.
            const top = capsule.mapToItem(null, 0, 0).y
            const bottom = top + capsule.height
            verify(menu().y >= bottom || menu().y + menu().height <= top, "beside the button, not over it")
            mouseClick(menu().itemAt(1))
            tryCompare(FakeCalls, "texted", ["reply 09121234567 I'll call you back."])
        }

        // A caller who withheld the number: nothing to call again or to text.
        function test_aCallerWithoutANumberOffersNoCallAgainOrMessage() {
            const screen = show([{ id: "c1", direction: "incoming", phase: "ended", number: "Anonymous",
                                  endReason: "Canceled" }])
            verify(!disc(screen, "Call again"))
            verify(!disc(screen, "Message"))
            screen.model.callAgain()
            compare(FakeCalls.ops, [])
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
