import QtQuick
import QtQuick.Controls
import Kivo.Directory
import Kivo.L10n
import Kivo.Widgets

// The Contacts header's filter button: everyone, or only the colleagues available now. It sits
// in the header's action capsule, which it tints while only the available are shown.
FilterButton {
    id: button
    required property DirectoryModel directory
    objectName: "directoryFilter"
    active: directory.availableOnly
    ToolTip.text: L10n.tr("Filter")
    onOpened: anchor => KitRules.showFilterMenu(button, anchor, [button.directory.filterOptions().map(o => Object.assign({}, o, {
        onTap: () => { button.directory.availableOnly = o.availableOnly }
    }))])
}
