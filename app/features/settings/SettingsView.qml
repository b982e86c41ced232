import QtQuick
import QtQuick.Controls
import Kivo.Settings
import Kivo.Widgets

// The Settings section: the home list with a page at a time pushed over it, sliding in from
// the side. A page others asked for (the account page, About) opens over the home list.
Item {
    id: view
    objectName: "settingsView"
    // The first page's back control (a function, or null).
    property var backAction: null
    // The Voicemail page's greetings, which the voicemail area draws (the app's slots give it).
    property Component voicemailSection: null
    // A settings page lies above the home list.
    readonly property bool nested: stack.depth > 1

    SettingsHomeModel {
        id: homeModel
        onRequestedPageChanged: view.openRequested()
        onSignedInChanged: view.openRequested()
    }
    SettingsPages {
        id: pages
        voicemail: view.voicemailSection
    }

    function open(id) {
        const full = pages.fullPage(id)
        if (full)
            stack.push(full)
        else if (pages.page(id))
            stack.push(pageFrame, { pageId: id })
    }
    function openRequested() {
        if (!homeModel.signedIn || homeModel.requestedPage === "")
            return
        const id = homeModel.takeRequest()
        stack.pop(null, StackView.Immediate)
        open(id)
    }
    // Back: a pushed page goes first, then the close callback.
    function back() {
        if (nested)
            stack.pop()
        else if (backAction)
            backAction()
    }
    Keys.onEscapePressed: event => {
        event.accepted = nested || backAction !== null
        back()
    }

    StackView {
        id: stack
        anchors.fill: parent
        visible: homeModel.signedIn
        initialItem: homeFrame
    }

    Component {
        id: homeFrame
        SettingsPageFrame {
            homeList: true
            title: "Settings"
            backAction: view.backAction
            content: Component {
                SettingsHome {
                    model: homeModel
                    openPage: id => view.open(id)
                    signedInPages: pages
                    statusSection: Component { StatusSection {} }
                }
            }
        }
    }
    Component {
        id: pageFrame
        SettingsPageFrame {
            property string pageId
            objectName: "settingsPage-" + pageId
            title: homeModel.page(pageId).title || ""
            backAction: () => stack.pop()
            content: pages.page(pageId)
        }
    }
    Component.onCompleted: Qt.callLater(openRequested)
}
