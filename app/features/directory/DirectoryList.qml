import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Directory
import Kivo.L10n
import Kivo.Theme

// The directory's body: the search field and the colleagues, or the empty, failed or first
// loading state. Under the glass look it starts below the floating header.
Item {
    id: body
    property DirectoryModel model
    property Item host
    readonly property real headerHeight: FloatingHeader.height

    SearchField {
        id: search
        objectName: "directorySearch"
        x: 8
        y: body.headerHeight + 4
        width: body.width - 16
        hint: "Search"
        onEdited: text => body.model.query = text
        visible: body.model.phase === "list" || body.model.phase === "empty"
    }

    AnimatedKivoMark {
        anchors.centerIn: parent
        size: 40
        visible: body.model.phase === "loading"
    }

    EmptyState {
        objectName: "directoryFailed"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: body.model.phase === "failed"
        icon: "globe"
        title: "Could not load contacts"
        text: body.model.failure
        button: Component {
            SettingsButton { text: "Try again"; onClicked: body.model.reload() }
        }
    }

    EmptyState {
        objectName: "directoryEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        visible: body.model.phase === "empty"
        icon: "person"
        title: "No colleagues yet"
        text: "People with extensions in Kivo appear here."
    }

    PullToRefresh {
        anchors.fill: parent
        anchors.topMargin: search.y + search.height + 4 - body.headerHeight
        visible: body.model.phase === "list"
        refresh: () => new Promise(resolve => { body.model.reload(); resolve() })

        ListView {
            id: list
            objectName: "directoryList"
            anchors.fill: parent
            leftMargin: 8
            rightMargin: 8
            bottomMargin: 96
            boundsBehavior: Flickable.DragOverBounds
            reuseItems: true
            cacheBuffer: 400
            model: body.model
            ScrollBar.vertical: KivoScrollBar {}
            delegate: DirectoryRow {
                width: list.width - 16
                onOpen: body.model.openCaller(displayName, extension)
                onCall: body.model.call(extension)
                onMessage: body.model.message(username)
                onCopy: body.host.copy(extension)
                onMenu: (x, y) => {
                    const p = mapToItem(body.host, x, y)
                    body.host.showRowMenu({ displayName: displayName, username: username, extension: extension }, p.x, p.y)
                }
            }
        }
    }
}
