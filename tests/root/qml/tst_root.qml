import QtQuick
import QtTest
import Kivo.App
import Kivo.Theme
import Kivo.Widgets
import Kivo.Shell
import Kivo.Navigation
import Kivo.Testing

// The root as the app shows it: signed out it is the connect screen, always dark; signing in
// there replaces it with the home shell in the system's own brightness.
TestCase {
    id: test
    name: "Root"
    when: windowShown
    visible: true
    width: 1000
    height: 720

    Component {
        id: appComponent
        KivoApp {}
    }
    Component {
        id: segmentedComponent
        GlassSegmented { width: 240; labels: ["Colleagues", "Phone"] }
    }

    function init() {
        FakeSession.forget()
        FakeSession.signOut()
    }

    function shown(app, name) { return findChild(app, name) !== null }
    // Shows `name` and has finished fading it in (the stack takes no input while it fades).
    function settledOn(app, name) {
        const stack = findChild(app, "rootStack")
        tryVerify(() => shown(app, name) && !stack.busy, 5000, name)
        compare(stack.depth, 1, "one screen at a time")
        return findChild(app, name)
    }

    function test_glassSegmentedControlsDrawTheLoupeOnEveryScreen() {
        const app = createTemporaryObject(appComponent, test)
        settledOn(app, "connectScreen")
        verify(KivoGlass.segmentedTabBar !== null, "set by the app, not by the home shell")
        const segmented = createTemporaryObject(segmentedComponent, app)
        tryVerify(() => findChild(segmented, "segmentedLoupeBar") !== null, 2000, "the glass form on the connect screen")
    }

    function test_signingInOnTheConnectScreenLeavesIt() {
        const app = createTemporaryObject(appComponent, test)
        const screen = settledOn(app, "connectScreen")
        verify(KivoTheme.dark, "the connect screen is dark in a light desktop")

        FakeSession.answerWith("signIn")
        screen.model.server = "127.0.0.1:8480"
        screen.model.code = "739184"
        mouseClick(findChild(screen, "submitButton"))
        compare(FakeSession.requests.length, 1)
        settledOn(app, "homeShell")
        verify(!shown(app, "connectScreen"))
        verify(!KivoTheme.dark, "the home shell follows the desktop again")
    }

    function test_theNarrowKeypadHeaderEndsInTheMeButton() {
        const app = createTemporaryObject(appComponent, test)
        const screen = settledOn(app, "connectScreen")
        FakeSession.answerWith("signIn")
        screen.model.server = "127.0.0.1:8480"
        screen.model.code = "739184"
        mouseClick(findChild(screen, "submitButton"))
        settledOn(app, "homeShell")
        const window = test.Window.window
        const wide = window.width
        window.width = 500
        Navigation.show(AppSection.Keypad)
        tryVerify(() => {
            const panel = findChild(app, "phonePanel")
            const me = panel ? findChild(panel, "meButton") : null
            return me !== null && me.visible
        }, 5000, "the dialling header has the header actions")
        window.width = wide
    }

    // The window takes the banner's size and place at once: the banner is the one screen from
    // then on, with no cross-fade from the shell (which the banner-sized window drew cut off),
    // and the shell is back at once when the window is.
    function test_theBannerReplacesTheShellAtOnce() {
        const app = createTemporaryObject(appComponent, test)
        const screen = settledOn(app, "connectScreen")
        FakeSession.answerWith("signIn")
        screen.model.server = "127.0.0.1:8480"
        screen.model.code = "739184"
        mouseClick(findChild(screen, "submitButton"))
        settledOn(app, "homeShell")
        const stack = findChild(app, "rootStack")
        FakeDesktop.banner()
        verify(!stack.busy, "no fade into the banner")
        compare(stack.depth, 1)
        const showing = name => { const item = findChild(app, name); return item !== null && item.visible && item.opacity === 1 }
        verify(showing("incomingBanner") && !showing("homeShell"), "the banner alone")
        FakeDesktop.full()
        verify(!stack.busy, "no fade out of it")
        verify(showing("homeShell") && !showing("incomingBanner"), "the shell alone")
    }

    function test_switchingTheLanguageKeepsTheSameConnectScreen() {
        const app = createTemporaryObject(appComponent, test)
        const screen = settledOn(app, "connectScreen")
        screen.model.server = "kivo.example.com"
        mouseClick(findChild(screen, "language-fa"))
        tryCompare(app.LayoutMirroring, "enabled", true)
        compare(findChild(app, "rootStack").currentItem, screen, "not built again")
        compare(screen.model.server, "kivo.example.com")
        mouseClick(findChild(screen, "language-en"))
        tryCompare(app.LayoutMirroring, "enabled", false)
    }
}
