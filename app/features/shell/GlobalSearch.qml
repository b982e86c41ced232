import QtQuick
import Kivo.Shell

// Opens the global search over the item it fills (the window): a dialog from 900 wide, a
// page below. At most one is open at a time.
Item {
    id: opener
    objectName: "globalSearch"
    property var current: null

    function open() {
        if (opener.current)
            return opener.current
        const popup = (opener.width >= 900 ? dialog : page).createObject(opener)
        // The popup may close as the window goes down, after its opener.
        popup.closed.connect(() => { if (opener && opener.current === popup) opener.current = null })
        opener.current = popup
        popup.open()
        return popup
    }

    Component { id: dialog; SearchDialog {} }
    Component { id: page; SearchPagePopup {} }
}
