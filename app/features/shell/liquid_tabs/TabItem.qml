import QtQuick
import Kivo.Theme
import Kivo.L10n
import Kivo.LiquidTabs

// One tab of the loupe tab bar in its slot: the icon over the label, or the label alone (then
// with room for the badge after it). In the badge layer only the badge is drawn, where the
// tab itself would put it, so that the loupe never clips or magnifies a badge. The badge sits
// at the end side: on the icon's top right, or after the label; in right-to-left text on the
// left.
Item {
    id: cell
    // {icon, label, activeIcon, badge}
    required property var tab
    property real iconSize: 22
    property real labelSize: 10.5
    property color color: "gray"
    property bool drawnSelected: false
    property bool badgeLayer: false
    property Component badge
    property bool mirrorBadge: false

    readonly property int count: tab && tab.badge > 0 ? tab.badge : 0
    readonly property bool withIcon: iconSize > 0
    readonly property string glyph: tab ? (drawnSelected && tab.activeIcon ? tab.activeIcon : (tab.icon || "")) : ""
    readonly property int weight: drawnSelected ? (withIcon ? 700 : 600) : 500
    readonly property font labelFont: KivoTheme.type(weight, color, labelSize, 1.1).font
    readonly property string text: tab ? tab.label : ""
    // Room after a label-only tab's label for its badge.
    readonly property real badgeRoom: count > 0 ? 6 + badgeWidth : 0
    readonly property real badgeWidth: count < 10 ? 17 : 24
    readonly property real gap: labelSize > 10 ? 2 : 3

    // Icon over label.
    Item {
        id: column
        visible: cell.withIcon
        anchors.centerIn: parent
        width: Math.max(cell.iconSize, columnLabel.implicitWidth)
        height: cell.iconSize + cell.gap + columnLabel.implicitHeight

        TabGlyph {
            id: square
            objectName: "tabIcon"
            visible: !cell.badgeLayer
            x: (column.width - width) / 2
            size: cell.iconSize
            name: cell.glyph
            color: cell.color
        }
        KivoText {
            id: columnLabel
            visible: !cell.badgeLayer
            anchors.horizontalCenter: parent.horizontalCenter
            y: cell.iconSize + cell.gap
            text: cell.text
            font: cell.labelFont
            lineHeight: 1.1
            color: cell.color
        }
        Loader {
            objectName: "iconBadge"
            active: cell.badgeLayer && cell.count > 0 && cell.withIcon
            x: cell.mirrorBadge ? square.x + 10 - width : square.x + cell.iconSize - 10
            y: -5
            sourceComponent: cell.badge
            onLoaded: item.count = Qt.binding(() => cell.count)
        }
    }

    // Label alone.
    Item {
        visible: !cell.withIcon
        anchors.centerIn: parent
        width: rowLabel.implicitWidth + cell.badgeRoom
        height: rowLabel.implicitHeight

        KivoText {
            id: rowLabel
            objectName: "tabLabel"
            x: cell.mirrorBadge ? cell.badgeRoom : 0
            text: cell.text
            font: cell.labelFont
            lineHeight: 1.1
            color: cell.badgeLayer ? "transparent" : cell.color
        }
        Loader {
            objectName: "labelBadge"
            active: cell.badgeLayer && cell.count > 0 && !cell.withIcon
            anchors.verticalCenter: parent.verticalCenter
            x: (cell.mirrorBadge ? 0 : rowLabel.implicitWidth + 6) + (cell.badgeWidth - width) / 2
            sourceComponent: cell.badge
            onLoaded: item.count = Qt.binding(() => cell.count)
        }
    }
}
