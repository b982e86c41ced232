import QtQuick
import QtQuick.Controls
import Kivo.Inbox
import Kivo.L10n
import Kivo.Widgets

// The Inbox header's filter button: its menu offers the shown list's filters, built from the
// current values each time it opens.
FilterButton {
    id: button
    required property InboxModel inbox
    objectName: "inboxFilter"
    visible: inbox.filterShown
    active: inbox.filterActive
    ToolTip.text: L10n.tr("Filter")
    onOpened: anchor => KitRules.showFilterMenu(button, anchor, inbox.filterGroups().map(group => group.map(o => ({
        label: o.label, icon: o.icon, selected: o.selected, onTap: () => button.inbox.choose(o.group, o.value)
    }))))
}
