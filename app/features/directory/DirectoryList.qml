import QtQuick
import QtQuick.Controls
import Kivo.Navigation
import Kivo.Widgets
import Kivo.Directory
import Kivo.L10n
import Kivo.Theme

// The directory's body: the colleagues, or the empty, failed or first loading state. Under the
// glass look the list starts below the floating header and scrolls on beneath it.
Item {
    id: body
    property DirectoryModel model
    property Item host
    readonly property real headerHeight: FloatingHeader.height
    // The room the states keep clear of: the header above, the floating navigation below.
    readonly property real bottomClearance: FloatingNav.clearance

    AnimatedKivoMark {
        x: (parent.width - width) / 2
        y: body.headerHeight + (parent.height - body.headerHeight - height) / 2
        size: 40
        visible: body.model.listState === ListState.Loading
    }

    EmptyState {
        objectName: "directoryFailed"
        x: (parent.width - width) / 2
        y: body.headerHeight + Math.max(0, (parent.height - body.headerHeight - body.bottomClearance - height) / 2)
        width: Math.min(parent.width - 48, 360)
        height: implicitHeight
        visible: body.model.listState === ListState.Failed
        icon: "../../Directory/icons/cloud-off"
        title: "Could not load contacts"
        text: body.model.failure
        button: Component {
            SettingsButton {
                objectName: "directoryRetry"
                label: "Try again"
                tap: () => body.model.reload()
            }
        }
    }

    EmptyState {
        objectName: "directoryEmpty"
        x: (parent.width - width) / 2
        y: body.headerHeight + Math.max(0, (parent.height - body.headerHeight - body.bottomClearance - height) / 2)
        width: Math.min(parent.width - 48, 360)
        height: implicitHeight
        visible: body.model.listState === ListState.Empty || body.model.listState === ListState.NoMatch
        icon: body.model.emptyIcon
        title: body.model.emptyTitle
        text: body.model.emptyText
    }

    PullToRefresh {
        anchors.fill: parent
        topPadding: 4
        visible: body.model.listState === ListState.Rows
        // The spinner turns until the directory is back.
        refresh: () => new Promise(resolve => body.model.refresh(resolve))

        ListView {
            id: list
            objectName: "directoryList"
            leftMargin: 8
            rightMargin: 8
            bottomMargin: body.bottomClearance + 8
            reuseItems: true
            cacheBuffer: 400
            model: body.model
            delegate: DirectoryRow {
                width: list.width - 16
                onOpen: body.model.openCaller(displayName, extension)
                onCall: body.model.call(extension)
                onMessage: body.model.message(username)
                onCopy: body.model.run(extension, "copy")
                onMenu: (x, y) => {
                    const p = mapToItem(body.host, x, y)
                    body.host.showRowMenu(extension, p.x, p.y)
                }
            }
        }
    }
}
