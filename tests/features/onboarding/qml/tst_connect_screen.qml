import QtQuick
import QtTest
import Kivo.Onboarding
import Kivo.Testing

// The connect screen driven like a user: typing, clicking, pasting, with a session that
// signs in as each test says.
TestCase {
    id: test
    name: "ConnectScreen"
    when: windowShown
    visible: true
    width: 1000
    height: 720

    Component {
        id: screenComponent
        ConnectScreen { width: test.width; height: test.height }
    }

    property ConnectScreen screen: null

    function init() {
        FakeSession.forget()
        FakeSession.setClipboard("")
        screen = createTemporaryObject(screenComponent, test)
        screen.model.chooseLanguage("en")
        waitForRendering(screen)
    }

    function part(name) {
        const found = findChild(screen, name)
        verify(found, name)
        return found
    }
    function errorShown() {
        const box = part("errorBox")
        return box.visible ? box.children[0].text : ""
    }
    function type(fieldName, text) {
        waitForItemPolished(part("connectForm"))
        const input = part(fieldName).input
        mouseClick(input)
        verify(input.activeFocus, fieldName + " takes the keyboard")
        for (const ch of text)
            keyClick(ch === " " ? Qt.Key_Space : ch)
    }
    function submit() { mouseClick(part("submitButton")) }
    function requests() { return FakeSession.requests }

    function test_blankServerAsksForItAndSendsNothing_data() {
        return [
            { tag: "empty", server: "" },
            { tag: "blank", server: "   " },
        ]
    }
    function test_blankServerAsksForItAndSendsNothing(row) {
        type("codeField", "ABCD-1234")
        if (row.server !== "")
            type("serverField", row.server)
        submit()
        compare(errorShown(), "Enter your Kivo server address.")
        compare(requests().length, 0)
        compare(screen.model.busy, false)
    }

    function test_serverCodeAndUsernameAreTrimmedButNotThePassword() {
        type("serverField", "  127.0.0.1:8480 ")
        type("codeField", " ab12-cd34 ")
        submit()
        compare(requests().length, 1)
        compare(requests()[0].kind, "code")
        compare(requests()[0].server, "127.0.0.1:8480")
        compare(requests()[0].code, "ab12-cd34", "sent as typed apart from the blanks")

        FakeSession.finishHeld("serverError", "Wrong code.")
        mouseClick(part("passwordTab"))
        type("usernameField", " sara  ")
        type("passwordField", " pass word ")
        keyClick(Qt.Key_Return)
        compare(requests().length, 2, "Enter in the password field signs in")
        compare(requests()[1].kind, "password")
        compare(requests()[1].server, "127.0.0.1:8480")
        compare(requests()[1].username, "sara")
        compare(requests()[1].password, " pass word ")
    }

    function test_switchingModeKeepsTheTextsAndClearsTheError() {
        mouseClick(part("passwordTab"))
        type("usernameField", "sara")
        type("passwordField", "secret")
        submit()
        compare(errorShown(), "Enter your Kivo server address.")
        mouseClick(part("codeTab"))
        compare(errorShown(), "")
        verify(part("codeField").visible)
        verify(!part("passwordField").visible)
        mouseClick(part("passwordTab"))
        compare(part("usernameField").input.text, "sara")
        compare(part("passwordField").input.text, "secret")
        compare(screen.model.mode, ConnectModel.Password)
    }

    function test_serverErrorsAreShownAsTheyCame() {
        type("serverField", "127.0.0.1:8480")
        FakeSession.answerWith("serverError", "Kivo Phone is not enabled on this server yet.")
        submit()
        compare(errorShown(), "Kivo Phone is not enabled on this server yet.")
        FakeSession.answerWith("badAddress")
        submit()
        compare(errorShown(), "That server address is not valid.")
        FakeSession.answerWith("otherFailure")
        submit()
        compare(errorShown(), "", "nothing the user can act on")
        compare(screen.model.busy, false)
        compare(requests().length, 3)
    }

    // Without a keyring no sign-in can be kept: the screen says why and what to do, in the
    // interface's language, instead of silently staying as it was.
    function test_aKeyringFailureIsShownInEitherLanguage() {
        const text = "No Secret Service is running (such as GNOME Keyring or KWallet), and Kivo keeps its sign-in only there. Start one and try again."
        type("serverField", "127.0.0.1:8480")
        FakeSession.answerWith("keyringError", text)
        submit()
        compare(errorShown(), text)
        compare(part("errorBox").children[0].displayText, text)
        compare(screen.model.busy, false)
        mouseClick(part("language-fa"))
        const persian = part("errorBox").children[0].displayText
        verify(persian.indexOf("\u200c") >= 0 && persian.indexOf("\u2066Secret Service\u2069") >= 0, persian)
    }

    function test_theCodeHintShowsSixLatinDigitsInEitherLanguage() {
        compare(part("codeField").input.placeholderText, "123456")
        mouseClick(part("language-fa"))
        compare(part("codeField").input.placeholderText, "123456", "a code is typed in Latin digits")
    }

    function test_whileBusyASecondPressAndTheControlsDoNothing() {
        type("serverField", "127.0.0.1:8480")
        type("codeField", "ABCD")
        submit()
        verify(screen.model.busy)
        compare(screen.model.submitLabel, "Connecting…")
        submit()
        keyClick(Qt.Key_Return)
        compare(requests().length, 1, "one request for one sign-in")
        mouseClick(part("passwordTab"))
        compare(screen.model.mode, ConnectModel.Code, "the tabs do not react")
        verify(!part("serverField").input.enabled)
        verify(!part("pasteLinkButton").enabled)

        FakeSession.finishHeld("serverError", "That code has expired.")
        compare(screen.model.busy, false)

        mouseClick(part("passwordTab"))
        type("passwordField", "secret")
        keyClick(Qt.Key_Return)
        verify(screen.model.busy)
        mouseClick(part("eyeButton"))
        compare(part("passwordField").input.echoMode, TextInput.Normal, "the eye works while busy")
        FakeSession.finishHeld("serverError", "That code has expired.")
        compare(screen.model.busy, false)
        compare(screen.model.submitLabel, "Sign in")
        compare(errorShown(), "That code has expired.")
    }

    function test_pastingALink_data() {
        return [
            { tag: "no link", clip: "just some text", error: "The clipboard has no Kivo connection link.", sent: 0 },
            { tag: "link without a code", clip: "kivo://provision?server=kivo.example.com",
              error: "The clipboard has no Kivo connection link.", sent: 0 },
            { tag: "blanks around a link", clip: "  kivo://provision?server=127.0.0.1%3A8480&code=QW12-ER34 \n",
              error: "", sent: 1, server: "127.0.0.1:8480", code: "QW12-ER34" },
            { tag: "cleartext to another machine", clip: "kivo://provision?server=http%3A%2F%2Fkivo.example.com&code=QW12",
              error: "Kivo connects to servers only over https, so that your sign-in is never sent in the clear. Use the server's https address.", sent: 0,
              server: "http://kivo.example.com", code: "QW12" },
        ]
    }
    function test_pastingALink(row) {
        FakeSession.setClipboard(row.clip)
        mouseClick(part("pasteLinkButton"))
        compare(errorShown(), row.error)
        compare(requests().length, row.sent)
        if (row.server !== undefined) {
            compare(part("serverField").input.text, row.server)
            compare(part("codeField").input.text, row.code)
        }
        if (row.sent > 0) {
            compare(requests()[0].server, row.server)
            compare(requests()[0].code, row.code)
            verify(screen.model.busy, "connects at once")
        }
    }

    function test_aLinkPastedIntoTheCodeFieldFillsBothFieldsWithoutConnecting() {
        FakeSession.setClipboard("kivo://provision?server=kivo.example.com&code=ZX98")
        type("codeField", "")
        keySequence(StandardKey.Paste)
        compare(part("codeField").input.text, "ZX98")
        compare(part("serverField").input.text, "kivo.example.com")
        compare(requests().length, 0)
    }

    function test_oneColumnBelow860() {
        type("serverField", "kivo.example.com")
        screen.width = 859
        verify(part("narrowLayout").visible)
        verify(!part("wideLayout").visible)
        screen.width = 860
        verify(part("wideLayout").visible)
        verify(!part("narrowLayout").visible)
        verify(part("serverField").input.activeFocus, "the form moved without being built again")
        compare(part("serverField").input.text, "kivo.example.com")
    }

    // A window too short for the one-page form: tabbing on to the button that signs in brings
    // it into view, as it does every field on the way.
    function test_whatTakesTheKeyboardScrollsIntoView_data() {
        return [
            { tag: "code", password: false },
            { tag: "password", password: true },
        ]
    }
    function test_whatTakesTheKeyboardScrollsIntoView(row) {
        screen.width = 420
        screen.height = 560
        if (row.password)
            screen.model.chooseMode(ConnectModel.Password)
        waitForItemPolished(part("connectForm"))
        part("serverField").input.forceActiveFocus()
        const button = part("submitButton")
        const page = part("narrowLayout")
        verify(page.contentHeight > page.height, "the page is taller than the window")
        for (let i = 0; i < 12 && !button.activeFocus; ++i) {
            keyClick(Qt.Key_Tab)
            const focused = screen.Window.activeFocusItem
            const at = focused.mapToItem(screen, 0, 0)
            verify(at.y >= 0 && at.y + focused.height <= screen.height, "in view: " + focused)
        }
        verify(button.activeFocus, "the button takes the keyboard")
    }

    function test_switchingTheLanguageKeepsWhatWasTyped() {
        type("serverField", "kivo.example.com")
        verify(part("logo").source.toString().endsWith("kivo-logo-dark.svg"))
        mouseClick(part("language-fa"))
        compare(screen.model.language, "fa")
        verify(part("logo").source.toString().endsWith("kivo-logo-fa-dark.svg"))
        compare(part("serverField").input.text, "kivo.example.com")
        verify(!part("language-fa").enabled, "the current language does nothing")
        mouseClick(part("language-en"))
        compare(screen.model.language, "en")
    }

    // An error box that appears pushes down only what lies below it: the fields, tabs and
    // brand panel stay where the user's eyes and pointer are, in either layout, also when the
    // message wraps over several lines.
    function test_anErrorMovesNothingAboveIt_data() {
        const wrapping = "The server did not answer in time. Check the address, your network and any proxy in between, then try again."
        return [
            { tag: "wide, code", width: 1000, password: false, error: "" },
            { tag: "wide, password, long error", width: 1000, password: true, error: wrapping },
            { tag: "wide, tall window", width: 1300, height: 1000, password: false, error: wrapping },
            { tag: "narrow, code", width: 600, password: false, error: "" },
            { tag: "narrow, password, long error", width: 600, password: true, error: wrapping },
        ]
    }
    function test_anErrorMovesNothingAboveIt(row) {
        screen.width = row.width
        screen.height = row.height || test.height
        if (row.password)
            mouseClick(part("passwordTab"))
        const above = ["logo", "codeTab", "serverField", row.password ? "usernameField" : "codeField"]
        if (row.password)
            above.push("passwordField")
        const yOf = name => part(name).mapToItem(screen, 0, 0).y
        waitForItemPolished(part("connectForm"))
        const before = above.map(yOf)

        if (row.error !== "") {
            type("serverField", "127.0.0.1:8480")
            FakeSession.answerWith("serverError", row.error)
        }
        submit()
        verify(part("errorBox").visible)
        waitForItemPolished(part("connectForm"))
        for (let i = 0; i < above.length; ++i)
            compare(yOf(above[i]), before[i], above[i])

        const last = part(above[above.length - 1])
        const box = part("errorBox")
        verify(yOf("errorBox") >= yOf(above[above.length - 1]) + last.height, "the box lies below the fields")
        verify(yOf("submitButton") >= yOf("errorBox") + box.height, "the button makes way for the box")
    }

    // What a screen reader hears of each field: an editable text with the field's label, in
    // either language.
    function test_fieldsAreNamedForScreenReaders_data() {
        return [{ tag: "English", language: "en", names: ["Kivo server", "Connection code", "Username", "Password"] },
                { tag: "Persian", language: "fa" }]
    }
    function test_fieldsAreNamedForScreenReaders(row) {
        screen.model.chooseLanguage(row.language)
        const fields = ["serverField", "codeField", "usernameField", "passwordField"]
        for (let i = 0; i < fields.length; ++i) {
            const input = part(fields[i]).input
            compare(input.Accessible.role, Accessible.EditableText, fields[i])
            verify(input.Accessible.name !== "", fields[i] + " has no name")
            if (row.names)
                compare(input.Accessible.name, row.names[i])
            else
                verify(/[\u0600-\u06FF]/.test(input.Accessible.name), fields[i] + ": " + input.Accessible.name)
        }
        screen.model.chooseLanguage("en")
    }
}
