pragma ComponentBehavior: Bound
import QtQuick
import Kivo.App
import Kivo.CallScreen
import Kivo.CallUi
import Kivo.Onboarding
import Kivo.Settings
import Kivo.Shell
import Kivo.Widgets
import QtQuick.Controls

// Chooses the screen that fills the window and cross-fades between screens. A new
// language or digit mode builds the whole interface below anew, except the connect screen:
// its language toggle must not throw away what the user has typed, and its texts follow the
// language by themselves.
Item {
    id: root
    required property RootModel model

    readonly property string shown: model.screen === "connect" ? model.screen : model.screen + "#" + model.rebuildKey
    // The screen shown is dark whatever the system's appearance (the connect screen).
    readonly property bool forcesDark: stack.currentItem instanceof ConnectScreen

    function screenComponent(screen) {
        switch (screen) {
        case "connect": return connectScreen
        case "home": return homeShell
        case "banner": return incomingBanner
        default: return loadingScreen
        }
    }

    StackView {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        initialItem: root.screenComponent(root.model.screen)
        replaceEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 } }
        replaceExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 250 } }
    }

    // The screen the stack holds, for the next change.
    property string screenShown
    Component.onCompleted: screenShown = model.screen
    // Before the stack has put up its first screen, that screen is already the current one:
    // replacing then would stack a second screen under it. Into and out of the banner the
    // window takes its new size at once, so the new screen is there at once too: cross-fading,
    // the window's first frame as a banner drew the shell cut to the banner's size.
    onShownChanged: {
        const banner = model.screen === "banner" || screenShown === "banner"
        screenShown = model.screen
        if (stack.depth > 0)
            stack.replace(null, screenComponent(model.screen), {}, banner ? StackView.Immediate : StackView.Transition)
    }

    // Quitting works on every screen; signed in, the menus' own Quit item takes the key.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        enabled: root.model.screen !== "home" && root.model.screen !== "banner"
        onActivated: root.model.quit()
    }

    Component { id: loadingScreen; LoadingScreen {} }
    Component { id: connectScreen; ConnectScreen {} }
    Component {
        id: homeShell
        AppShortcuts {
            // The narrow call page covers the window with its dark ground.
            menuOnDark: !home.model.wide && home.model.callCoversApp
            menuShown: true
            GlassWarmUp { anchors.fill: parent; HomeShell { id: home; anchors.fill: parent; slots: AppSlots {} } }
            // Once the shell has drawn its first frame: the offer of an update the server requires.
            UpdateOffer { id: updateOffer }
            Connections {
                target: home.Window.window
                enabled: !updateOffer.started
                function onFrameSwapped() { updateOffer.start() }
            }
        }
    }
    Component {
        id: incomingBanner
        AppShortcuts {
            IncomingBanner {
                anchors.fill: parent
                shadowInset: DesktopShell.bannerShadow
                fit: height => DesktopShell.fitBanner(height)
                openWindow: () => DesktopShell.openFromBanner()
            }
        }
    }
}
