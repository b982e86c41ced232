import QtQuick

// The settings pages by id. Most show their sections in the shared page frame (`page`); the
// app-wide pages (calls, display, connection, About) bring their own frame (`fullPage`).
QtObject {
    id: pages
    property Component account: Component { AccountPage {} }
    property Component codes: Component { PhoneCodesSection {} }
    // The greetings of the user's mailboxes, given by the voicemail area (null until then).
    property Component voicemail: null
    property Component calls: Component { CallSettingsPage {} }
    property Component display: Component { DisplaySettingsPage {} }
    property Component connection: Component { ConnectionPage {} }
    property Component about: Component { AboutPage {} }

    function page(id) {
        switch (id) {
        case "account": return account
        case "codes": return codes
        case "voicemail": return voicemail
        default: return fullPage(id)
        }
    }
    function fullPage(id) {
        switch (id) {
        case "calls": return calls
        case "display": return display
        case "connection": return connection
        case "about": return about
        default: return null
        }
    }
}
