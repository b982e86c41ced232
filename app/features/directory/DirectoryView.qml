import QtQuick
import QtQuick.Controls
import Kivo.Navigation
import Kivo.Widgets
import Kivo.Directory
import Kivo.L10n
import Kivo.Theme

// The Contacts section: the organisation's colleagues with their extensions and, while the
// server reports it, their presence. A click opens the caller, a double click calls, a right
// click opens the row menu; the filter keeps everyone or only those available.
Item {
    id: view
    objectName: "directoryView"
    property var backAction: null
    property real topInset: 0
    // The section's header actions (Refresh, the Me button), from the shell.
    property Component headerActions: null
    // Tests and the gallery give their own.
    property DirectoryModel model: DirectoryModel {}

    Connections {
        target: view.model
        function onFailed(message) { KivoKit.showToast(view, message, { error: true }) }
    }

    function showMenu(anchor) {
        const m = view.model
        const options = [{ label: "Everyone", icon: "person", selected: !m.availableOnly,
                           onTap: () => { m.availableOnly = false } }]
        if (m.offersAvailable)
            options.push({ label: "Available", icon: "check", iconColor: "#34C759",
                           selected: m.availableOnly, onTap: () => { m.availableOnly = true } })
        KitRules.showFilterMenu(view, anchor, [options])
    }
    // `row`: {displayName, username, extension}; (x, y) in the view.
    function showRowMenu(row, x, y) {
        const m = view.model
        const actions = [{ label: "Call", icon: "phone", value: () => m.call(row.extension) }]
        if (row.username !== "")
            actions.push({ label: "Message", icon: "chat-bubble", value: () => m.message(row.username) })
        actions.push({ label: "Copy extension", icon: "copy", value: () => copy(row.extension) })
        KivoKit.showRowMenu(view, actions, row.displayName + L10n.partsSeparator + L10n.tr("Ext. " + row.extension),
                            Qt.point(x, y))
    }
    function copy(extension) {
        view.model.copyExtension(extension)
        KivoKit.showToast(view, L10n.tr("Extension copied"))
    }

    SectionScroll {
        id: scroll
        section: AppSection.Contacts
        y: view.topInset
        width: view.width
        height: view.height - y

        GlassSection {
            anchors.fill: parent
            header: Component {
                PanelHeader {
                    title: "Contacts"
                    actions: Component {
                        Row {
                            spacing: 4
                            FilterButton {
                                objectName: "directoryFilter"
                                active: view.model.availableOnly
                                ToolTip.text: L10n.tr("Filter")
                                onOpened: anchor => view.showMenu(anchor)
                            }
                            Loader { sourceComponent: view.headerActions }
                        }
                    }
                }
            }
            body: Component { DirectoryList { model: view.model; host: view } }
        }
    }
}
