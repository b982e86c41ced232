import QtQuick

// The settings pages by id: what each page shows below its header. A page whose sections are
// not linked here yet has no entry, and its row on the home list is inert.
QtObject {
    id: pages
    property Component account: Component { AccountPage {} }
    property Component codes: Component { PhoneCodesSection {} }

    function page(id) {
        switch (id) {
        case "account": return account
        case "codes": return codes
        default: return null
        }
    }
}
