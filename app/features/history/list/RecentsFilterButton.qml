import QtQuick
import QtQuick.Controls
import Kivo.Calls
import Kivo.History
import Kivo.Theme
import Kivo.Widgets

// The Calls header's filter button, among the header's actions: its menu offers the kinds and,
// for two or more numbers, the user's numbers with their share of the loaded calls, built from
// the current values each time it opens.
FilterButton {
    id: button
    required property RecentsModel recents
    objectName: "callsFilter"
    visible: recents.hasCalls
    active: recents.narrowed

    // A number's mark: its line tag's colour, else the outline colour.
    function numberColor(index) { return index >= 0 ? LineTags.color(index, KivoTheme.dark) : KivoTheme.outline }

    onOpened: anchor => {
        const groups = recents.filterGroups().map(group => group.map(option => Object.assign({}, option, {
            icon: "../../History/icons/" + option.icon,
            iconColor: option.icon === "call-missed" ? KivoTheme.error
                     : option.icon === "dot" ? button.numberColor(option.colorIndex) : undefined,
            onTap: () => button.recents.choose(option.filter, option.key)
        })))
        shares = recents.numberShares()
        KitRules.showFilterMenu(button, anchor, groups, shares.length > 0 ? shareBar : null)
    }
    property var shares: []

    // The calls of the chosen kind shared out over the numbers, the chosen number's part lit.
    Component {
        id: shareBar
        Item {
            id: bar
            objectName: "numberShares"
            implicitHeight: 6 + 20
            readonly property real total: button.shares.reduce((sum, s) => sum + s.count, 0)
            Row {
                x: 16
                y: 10
                width: parent.width - 32
                height: 6
                Repeater {
                    model: button.shares
                    Item {
                        required property var modelData
                        width: bar.width > 32 ? (bar.width - 32) * modelData.count / bar.total : 0
                        height: 6
                        Rectangle {
                            anchors.fill: parent
                            anchors.leftMargin: 1.5
                            anchors.rightMargin: 1.5
                            radius: 3
                            color: button.numberColor(parent.modelData.colorIndex)
                            opacity: parent.modelData.faded ? 0.22 : 1
                        }
                    }
                }
            }
        }
    }
}
