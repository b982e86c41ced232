import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.L10n
import Kivo.Test

// The search bar: it takes the keyboard at once, Escape cancels unless the caller's filter
// handled the key, and the field's clear button empties it.
Item {
    id: test
    width: 480
    height: 200

    Component {
        id: barComponent
        GlassSearchBar {
            width: 480
            hint: "Search"
        }
    }

    TestCase {
        name: "SearchBar"
        when: windowShown

        function init() {
            KivoTest.setGlass(true)
            KivoTest.setLanguage("en")
        }

        function makeBar(properties) {
            const bar = createTemporaryObject(barComponent, test, properties || {})
            verify(bar)
            tryVerify(() => bar.input.activeFocus, 2000, "the field takes the keyboard as soon as it shows")
            return bar
        }

        function test_escapeCancelsUnlessTheFilterTookIt() {
            const bar = makeBar()
            const cancelled = signalSpy.createObject(test, { target: bar, signalName: "cancelled" })
            keyClick(Qt.Key_A)
            compare(bar.text, "a", "other keys reach the field")
            keyClick(Qt.Key_Escape)
            compare(cancelled.count, 1)

            let seen = []
            bar.keyFilter = event => { seen.push(event.key); return event.key === Qt.Key_Escape }
            keyClick(Qt.Key_Escape)
            compare(cancelled.count, 1, "the filter handled Escape")
            keyClick(Qt.Key_B)
            compare(bar.text, "ab", "a key the filter passes on reaches the field")
            compare(seen, [Qt.Key_Escape, Qt.Key_B])
        }

        function test_cancelButtonIsAlwaysThereAndTranslated_data() {
            return [
                { tag: "glass, English", glass: true, language: "en", tooltip: "Cancel" },
                { tag: "plain, Persian", glass: false, language: "fa", tooltip: "انصراف" },
            ]
        }
        function test_cancelButtonIsAlwaysThereAndTranslated(data) {
            KivoTest.setGlass(data.glass)
            KivoTest.setLanguage(data.language)
            const bar = makeBar()
            compare(bar.buttons.length, 1, "no actions: only the cancel button")
            const cancelled = signalSpy.createObject(test, { target: bar, signalName: "cancelled" })
            const buttons = findButtons(bar)
            compare(buttons.length, 1)
            compare(buttons[0].tooltipText, data.tooltip)
            mouseClick(buttons[0])
            compare(cancelled.count, 1)
        }

        function test_actionsComeBeforeCancel() {
            let tapped = 0
            const bar = makeBar({ actions: [{ icon: "dial-pad", tooltip: "Keypad", onTap: () => tapped++ }] })
            const buttons = findButtons(bar)
            compare(buttons.length, 2)
            verify(buttons[0].mapToItem(test, 0, 0).x < buttons[1].mapToItem(test, 0, 0).x)
            mouseClick(buttons[0])
            compare(tapped, 1)
        }

        function test_clearButtonEmptiesTheField() {
            const bar = makeBar()
            const edits = signalSpy.createObject(test, { target: bar, signalName: "edited" })
            const clear = findChild(bar, "clearButton")
            verify(!clear.visible, "nothing typed: a small gap instead")
            keyClick(Qt.Key_A)
            compare(edits.count, 1)
            compare(edits.signalArguments[0][0], "a")
            tryVerify(() => clear.visible)
            mouseClick(clear)
            compare(bar.text, "")
            compare(edits.count, 2)
            compare(edits.signalArguments[1][0], "")
            verify(!clear.visible)
        }

        function test_hintIsTranslated() {
            KivoTest.setLanguage("fa")
            const bar = makeBar()
            compare(findChild(bar, "hint").displayText, "جستجو")
        }

        // The round buttons after the field, in order.
        function findButtons(bar) {
            let out = []
            function walk(item) {
                for (let i = 0; i < item.children.length; ++i) {
                    const c = item.children[i]
                    if ((c.objectName === "barButton" || c.objectName === "glassIconButton") && c.visible)
                        out.push(c)
                    walk(c)
                }
            }
            walk(bar)
            out.sort((a, b) => a.mapToItem(test, 0, 0).x - b.mapToItem(test, 0, 0).x)
            return out
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
