import QtQuick
import Kivo.Shell

// The signed-in window with the global search open over it, for the search's fixtures: a
// dialog from 900 wide, a page below. `find(text)` opens it and types the text.
Item {
    id: stage

    HomeShell { anchors.fill: parent }
    // Something busy behind the search instead of the sections' placeholders (`view.busy = true`),
    // to see that nothing behind it shows through.
    property bool busy: false
    BackdropPattern {
        anchors.fill: parent
        visible: stage.busy
    }
    GlobalSearch {
        id: search
        anchors.fill: parent
    }

    function named(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = named(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function find(text) {
        const popup = search.open()
        const page = named(popup.contentItem, "searchPage")
        named(page, "searchBar").text = text
        page.model.text = text
    }
}
