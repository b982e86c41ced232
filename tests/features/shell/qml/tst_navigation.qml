import QtQuick
import QtTest
import Kivo.Navigation
import Kivo.Shell

// Navigation as screens call it from QML.
TestCase {
    name: "Navigation"

    SignalSpy { id: search; target: Navigation; signalName: "searchRequested" }
    SignalSpy { id: typed; target: Navigation; signalName: "dialInput" }
    SignalSpy { id: focusAsked; target: Navigation; signalName: "dialerFocusRequested" }

    function test_showAndBackFromTheSettings() {
        compare(Navigation.section, AppSection.Recents)
        Navigation.show(AppSection.Contacts)
        Navigation.show(AppSection.Settings)
        compare(Navigation.section, AppSection.Settings)
        compare(Navigation.backTarget, AppSection.Contacts)
        Navigation.back()
        compare(Navigation.section, AppSection.Contacts)
        Navigation.show(7)
        compare(Navigation.section, AppSection.Contacts, "no such section")
        compare(Navigation.sectionText(AppSection.Voicemail), "AppSection.voicemail")
    }

    function test_requestsReachTheirListeners() {
        const before = Navigation.searchRequest
        Navigation.openSearch()
        compare(search.count, 1)
        compare(Navigation.searchRequest, before + 1)
        Navigation.dial("7")
        compare(typed.count, 1)
        compare(typed.signalArguments[0][0], "7")
        Navigation.focusDialer()
        compare(focusAsked.count, 1)
        Navigation.restoreCall()
        compare(Navigation.callMinimized, false)
    }

    function test_reloadingTheKeypadAnswersAtOnce() {
        let answered = false
        let error = "not called"
        Navigation.reloadSection(AppSection.Keypad, function (e) { answered = true; error = e })
        verify(answered)
        compare(error, undefined)
    }
}
