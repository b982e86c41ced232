import QtQuick
import QtTest
import Kivo.Settings
import Kivo.Test
import Kivo.Widgets

Item {
    id: root
    width: 640
    height: 900

    Component { id: callsPage; CallSettingsPage { anchors.fill: parent } }
    Component { id: displayPage; DisplaySettingsPage { anchors.fill: parent } }
    Component { id: connectionPage; ConnectionPage { anchors.fill: parent } }
    Component { id: aboutPage; AboutPage { anchors.fill: parent } }

    TestCase {
        name: "AppSettingsPages"
        when: windowShown

        function init() { KivoTest.setLanguage("en") }

        function test_withoutDevicesNeitherRowOpensAndTheErrorShows() {
            const page = createTemporaryObject(callsPage, root)
            const mic = findChild(page, "microphoneRow")
            const speaker = findChild(page, "speakerRow")
            tryCompare(findChild(page, "deviceErrorRow"), "visible", true)
            compare(findChild(page, "deviceErrorRow").title, "Could not list audio devices (no audio service).")
            for (const row of [mic, speaker]) {
                compare(row.value, "None found")
                compare(row.tappable, false)
                compare(row.model.canOpen, false)
            }
            // The host answered no: the button shows.
            tryVerify(() => findChild(page, "defaultAppRow").trailing !== null)
        }

        function test_theDigitRowsComeWithPersian() {
            const page = createTemporaryObject(displayPage, root)
            compare(findChild(page, "languageRow").visible, true)
            compare(findChild(page, "digitsRow").visible, false)
            compare(findChild(page, "keypadLatinRow").visible, false)
            findChild(page, "languageRow").picked("fa")
            tryCompare(findChild(page, "digitsRow"), "visible", true)
            compare(findChild(page, "keypadLatinRow").visible, page.model.digits === "all")
            findChild(page, "languageRow").picked("en")
            tryCompare(findChild(page, "digitsRow"), "visible", false)
        }

        function test_theLogUnfoldsAtItsNewestLine() {
            const page = createTemporaryObject(connectionPage, root)
            compare(findChild(page, "statusRow").value, "Connected")
            compare(findChild(page, "serverRow").value, "pbx.example.com:7443")
            const row = findChild(page, "logRow")
            compare(row.value, "40 events")
            const box = findChild(page, "logBox")
            compare(box.visible, false)
            mouseClick(row)
            tryCompare(box, "visible", true)
            compare(box.height, 260)
            const lines = findChild(page, "logLines")
            compare(lines.count, 40)
            tryCompare(lines, "atYEnd", true)
            // Folds again from the keyboard (a second click this soon would be a double click).
            row.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryCompare(box, "visible", false)
        }

        function test_startupShowsOnceTheHostAnsweredAndFallsBackWhenRefused() {
            const page = createTemporaryObject(aboutPage, root)
            const startup = findChild(page, "startupSection")
            compare(startup.visible, false)
            tryCompare(startup, "visible", true)
            compare(page.model.openAtLogin, false)
            tryCompare(findChild(page, "installedRow"), "value", "1.4.0 (140)")
            findChild(page, "openAtLoginRow").trigger()
            compare(page.model.openAtLogin, true)
            tryCompare(page.model, "openAtLogin", false)
        }

        function test_theVersionKeepsOneDigitStyleInPersian() {
            KivoTest.setLanguage("fa")
            const page = createTemporaryObject(aboutPage, root)
            const row = findChild(page, "installedRow")
            tryCompare(row, "value", "1.4.0 (140)")
            compare(findChild(row, "value").displayText, "1.4.0 (140)")
        }
    }
}
