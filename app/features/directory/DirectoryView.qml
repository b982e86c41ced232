import QtQuick
import QtQuick.Controls
import Kivo.Navigation
import Kivo.Widgets
import Kivo.Directory
import Kivo.Theme

// The Contacts section: the organisation's colleagues with their extensions and, while the
// server reports it, their presence. A click opens the caller, a double click calls, a right
// click opens the row menu; the filter keeps everyone or only those available. The search
// field floats in the header with the title, so the list scrolls on beneath both.
Item {
    id: view
    objectName: "directoryView"
    property var backAction: null
    property real topInset: 0
    // The section's header actions (Refresh, the filter button, the Me button in one capsule),
    // from the shell; without them (the gallery) the filter button stands alone.
    property Component headerActions: null
    // Tests and the gallery give their own.
    property DirectoryModel model: DirectoryModel {}

    Connections {
        target: view.model
        function onFailed(text) { KivoKit.showToast(view, text, { error: true }) }
        function onToast(text, kind) { KivoKit.showToast(view, text, kind) }
    }

    // (x, y) in the view.
    function showRowMenu(extension, x, y) {
        const m = view.model
        const actions = m.menu(extension).map(e => ({ label: e.label, icon: e.icon, value: () => m.run(extension, e.action) }))
        KivoKit.showRowMenu(view, actions, m.menuTitle(extension), Qt.point(x, y))
    }

    Component {
        id: ownActions
        DirectoryFilterButton { directory: view.model }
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
                Column {
                    width: view.width
                    PanelHeader {
                        width: parent.width
                        title: "Contacts"
                        actions: view.headerActions || ownActions
                    }
                    Item {
                        id: searchRow
                        width: parent.width
                        height: search.visible ? search.height + 8 : 0
                        // Rows scrolled up under the floating field do not show beside or
                        // below it: the page's colour behind it, melting away below, as the
                        // edge fade does under the title.
                        Rectangle {
                            id: band
                            readonly property color page: KivoTheme.surface
                            width: parent.width
                            height: parent.height + 20
                            visible: opacity > 0
                            opacity: searchRow.GlassHeaderStyle.liquid && searchRow.SectionScroll.scrolled && search.visible ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: 220 } }
                            gradient: Gradient {
                                GradientStop { position: 0; color: Qt.rgba(band.page.r, band.page.g, band.page.b, 1) }
                                GradientStop { position: searchRow.height / band.height; color: Qt.rgba(band.page.r, band.page.g, band.page.b, 1) }
                                GradientStop { position: 1; color: Qt.rgba(band.page.r, band.page.g, band.page.b, 0) }
                            }
                        }
                        SearchField {
                            id: search
                            objectName: "directorySearch"
                            x: 16
                            width: parent.width - 32
                            hint: "Search by name or extension"
                            text: view.model.query
                            visible: view.model.searchable
                            onEdited: text => { view.model.query = text }
                        }
                    }
                }
            }
            body: Component { DirectoryList { model: view.model; host: view } }
        }
    }
}
