import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.Test

// The confirmation alert: true only for the confirming action; "Cancel", Escape and a tap on
// the barrier all answer false; the answers' labels sit in the middle of their buttons; in both
// looks.
Item {
    id: test
    width: 400
    height: 600

    TestCase {
        name: "ConfirmAction"
        when: windowShown

        Item { id: anchor; width: 10; height: 10 }

        function alert() { return findChild(test.Window.window.contentItem, "kivoConfirm") }

        function open(glass) {
            KivoTest.setGlass(glass)
            const r = { answer: undefined }
            KivoKit.confirmAction(anchor, "Sign out?", "This device stops receiving calls until you connect it again.", "Sign out")
                .then(ok => r.answer = ok)
            tryVerify(() => alert() && alert().opened)
            return r
        }
        function button(name) { return findChild(alert().contentItem, name) }

        function test_answers_data() {
            return [
                { tag: "glass, confirm", glass: true, how: "confirm", answer: true },
                { tag: "glass, cancel", glass: true, how: "cancel", answer: false },
                { tag: "glass, escape", glass: true, how: "escape", answer: false },
                { tag: "glass, barrier", glass: true, how: "barrier", answer: false },
                { tag: "plain, confirm", glass: false, how: "confirm", answer: true },
                { tag: "plain, cancel", glass: false, how: "cancel", answer: false },
                { tag: "plain, escape", glass: false, how: "escape", answer: false },
                { tag: "plain, barrier", glass: false, how: "barrier", answer: false },
            ]
        }

        function test_answers(data) {
            const r = open(data.glass)
            compare(alert().glass, data.glass)
            if (data.how === "confirm" || data.how === "cancel")
                mouseClick(button(data.how))
            else if (data.how === "escape")
                keyClick(Qt.Key_Escape)
            else
                mouseClick(test, 5, test.height - 5)
            tryVerify(() => r.answer !== undefined)
            compare(r.answer, data.answer)
            tryVerify(() => !alert())
        }

        function test_labelsAreCentred_data() {
            return [
                { tag: "glass, confirm", glass: true, button: "confirm" },
                { tag: "glass, cancel", glass: true, button: "cancel" },
                { tag: "plain, confirm", glass: false, button: "confirm" },
                { tag: "plain, cancel", glass: false, button: "cancel" },
            ]
        }

        function test_labelsAreCentred(data) {
            const r = open(data.glass)
            tryVerify(() => alert().progress === 1)
            const b = button(data.button)
            // The label draws its line from the top of its own box: that box is as high as the
            // line and sits in the middle of the button.
            const label = findChild(b, "label") || b.contentItem
            verify(label.height <= label.implicitHeight + 1,
                   `the label's box is ${label.height} high for a line of ${label.implicitHeight}`)
            const middle = label.mapToItem(b, 0, label.height / 2).y
            verify(Math.abs(middle - b.height / 2) <= 1, `the label's middle is at ${middle} in a button ${b.height} high`)
            keyClick(Qt.Key_Escape)
            tryVerify(() => r.answer === false)
            tryVerify(() => !alert())
        }

        function test_glassAlertIsAtMost268Wide() {
            const r = open(true)
            tryVerify(() => alert().progress === 1)
            compare(alert().width, 268)
            keyClick(Qt.Key_Escape)
            tryVerify(() => r.answer === false)
        }

        function test_cancelIsOnTheStartSideInRightToLeft() {
            KivoTest.setLanguage("fa")
            const r = open(true)
            const cancel = button("cancel")
            const confirm = button("confirm")
            verify(cancel.mapToItem(null, 0, 0).x > confirm.mapToItem(null, 0, 0).x, "Cancel on the right")
            keyClick(Qt.Key_Escape)
            tryVerify(() => r.answer === false)
            KivoTest.setLanguage("en")
        }
    }
}
