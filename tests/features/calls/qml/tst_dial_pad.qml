import QtQuick
import QtTest
import Kivo.Calls
import Kivo.CallsTesting
import Kivo.Shell

// The dial pad driven like a user: keys on the pad, the keyboard in the field, the Paste chip.
Item {
    id: root
    width: 420
    height: 720

    Component {
        id: padComponent
        Item {
            property alias pad: pad
            property alias owner: owner
            anchors.fill: parent
            FakeDialOwner { id: owner }
            // Type-to-dial around the pad, as in the window: Escape in a field lets go of it.
            TypeToDial {
                anchors.fill: parent
                DialPad {
                    id: pad
                    width: 380
                    height: implicitHeight
                    source: owner
                }
            }
        }
    }

    TestCase {
        id: test
        name: "DialPad"
        when: windowShown
        visible: true

        property var fixture: null
        property DialPad pad: fixture ? fixture.pad : null
        property var owner: fixture ? fixture.owner : null

        function init() {
            fixture = createTemporaryObject(padComponent, root)
            waitForRendering(pad)
            tryVerify(() => pad.field.input.activeFocus, 1000, "the field takes the keyboard when shown")
        }
        function key(name) {
            const found = findChild(pad, "key-" + name)
            verify(found, name)
            return found
        }
        function text() { return pad.model.text }
        function typeKeys(text) {
            for (const ch of text)
                keyClick(ch)
        }

        function test_theFieldIsNamedForScreenReaders() {
            const input = pad.field.input
            compare(input.Accessible.role, Accessible.EditableText)
            compare(input.Accessible.name, "Enter a number")
        }

        function test_aKeyActsWhenItGoesDown() {
            mousePress(key("5"))
            compare(text(), "5", "typed before the button comes up")
            mouseRelease(key("5"))
            mousePress(key("star"))
            mouseRelease(key("star"))
            compare(text(), "5*")
        }

        function test_typingInTheFieldFollowsTheCursorAndDropsWhatNoNumberHolds() {
            typeKeys("123")
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            typeKeys("9")
            compare(text(), "1923")
            mouseClick(key("5"))
            compare(text(), "19523", "a key goes in at the cursor too")
            keyClick(Qt.Key_End)
            typeKeys("!")
            keyClick(Qt.Key_Space)
            compare(text(), "19523")
        }

        function test_escapeLetsGoOfTheField() {
            typeKeys("7")
            keyClick(Qt.Key_Escape)
            verify(!pad.field.input.activeFocus, "the field keeps no hold on the keyboard")
            keyClick(Qt.Key_A)
            compare(text(), "7")
        }

        function test_holdingZeroGivesPlus() {
            mousePress(key("0"))
            compare(text(), "0")
            tryCompare(pad.model, "text", "+", 3000)
            mouseRelease(key("0"))
            mouseClick(key("9"))
            compare(text(), "+9", "a plain press of 0 later types 0 again")
            mouseClick(key("0"))
            compare(text(), "+90")
        }

        function test_upRecallsDialledNumbersAndDownComesBack() {
            owner.history = ["204", "09121234567"]
            typeKeys("55")
            keyClick(Qt.Key_Up)
            compare(text(), "204")
            keyClick(Qt.Key_Up)
            compare(text(), "09121234567")
            keyClick(Qt.Key_Up)
            compare(text(), "09121234567", "stops at the oldest")
            keyClick(Qt.Key_Down)
            compare(text(), "204")
            keyClick(Qt.Key_Down)
            compare(text(), "55", "past the newest: the text being typed")
        }

        function test_callIdsAreLookedUpOncePastedAtOnceTypedAfterAPause() {
            owner.answers = { "1700000000.123": "09121111111", "1700000001.45": "204" }
            // Pasted: asked at once.
            owner.setClipboard("1700000000.123")
            // The pad asks the clipboard when it is made.
            fixture = createTemporaryObject(padComponent, root)
            owner.answers = { "1700000000.123": "09121111111", "1700000001.45": "204" }
            waitForRendering(pad)
            const paste = findChild(pad, "dialChip0")
            verify(paste)
            mouseClick(paste)
            compare(owner.requests, ["1700000000.123"])
            tryCompare(pad.model, "text", "09121111111")

            // Typed: nothing is asked until the typing pauses.
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Backspace)
            typeKeys("1700000001.45")
            compare(text(), "1700000001.45")
            compare(owner.requests.length, 1, "not asked while typing")
            tryCompare(owner, "requests", ["1700000000.123", "1700000001.45"], 3000)
            tryCompare(pad.model, "text", "204")

            // Typed again: answered from the cache, no second request.
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Backspace)
            typeKeys("1700000001.45")
            tryCompare(pad.model, "text", "204")
            compare(owner.requests.length, 2)
        }

        function test_enterFillsTheNewestNumberThenCallsIt() {
            owner.history = ["204", "09121234567"]
            keyClick(Qt.Key_Return)
            compare(text(), "204")
            compare(owner.calls, [])
            keyClick(Qt.Key_Return)
            compare(owner.calls, ["204"])
            compare(text(), "", "the field is emptied after the call")
        }
    }
}
