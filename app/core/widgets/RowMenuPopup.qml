pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The pop-up menu of a list row that KivoKit.showRowMenu opens at a point, and of a choice
// that KivoKit.showChoice opens under the control that asked for it: one item per action (its
// icon, its label, a check mark on the chosen one), kept inside the window however close to an
// edge it opens.
T.Menu {
    id: menu
    objectName: "kivoRowMenu"
    required property var request
    property var actions: []
    property point at

    // It grows away from the nearer side edge of the window: to the right of a point in the
    // left half, to the left of one in the right half (and in right-to-left text, of the middle).
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property bool growsLeft: at.x > windowWidth - at.x || (at.x === windowWidth - at.x && L10n.rightToLeft)
    // Under a control (a choice): the top of that control, above which the menu opens when it
    // does not fit below. A row's menu has none and is kept inside the window.
    property real above: -1
    readonly property bool fitsBelow: above < 0 || !parent || at.y + implicitHeight <= parent.height - margins
    x: growsLeft ? at.x - width : at.x
    y: fitsBelow ? at.y : Math.max(margins, above - 6 - implicitHeight)
    margins: 8
    padding: 6
    modal: true
    dim: false
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    implicitWidth: Math.max(180, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    background: PlainSurface {
        // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
        PressFloor {}
        radius: 12
        fill: KivoTheme.surfaceContainerHigh
        outline: KivoTheme.outlineVariant
        shadowColor: Qt.rgba(0, 0, 0, 0.2)
    }

    contentItem: ListView {
        implicitHeight: contentHeight
        implicitWidth: {
            let w = 0
            for (let i = 0; i < count; ++i) {
                const item = itemAtIndex(i)
                if (item)
                    w = Math.max(w, item.implicitWidth)
            }
            return w
        }
        model: menu.contentModel
        interactive: false
        clip: true
        currentIndex: menu.currentIndex
        LayoutMirroring.enabled: L10n.rightToLeft
        LayoutMirroring.childrenInherit: true
        // A choice's title (the menu's own `title`) names it for a screen reader.
        Accessible.name: menu.title === "" ? "" : L10n.tr(menu.title)
    }

    Instantiator {
        model: menu.actions
        delegate: T.MenuItem {
            id: item
            required property var modelData
            required property int index
            implicitHeight: 38
            implicitWidth: row.implicitWidth + leftPadding + rightPadding
            leftPadding: 12
            rightPadding: 16
            hoverEnabled: true
            text: L10n.tr(modelData.label)
            onTriggered: menu.pick(index)
            background: Rectangle {
                radius: 6
                color: item.highlighted || item.down ? Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.09) : "transparent"
            }
            contentItem: Row {
                id: row
                spacing: 12
                KivoIcon {
                    visible: item.modelData.icon !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    name: item.modelData.icon
                    size: 18
                    color: KivoTheme.onSurface
                }
                KivoText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.modelData.label
                    font: KivoTheme.menuLabel(KivoTheme.bodyMedium).font
                    color: item.modelData.destructive ? KivoTheme.error : KivoTheme.onSurface
                    maximumLineCount: 1
                }
                KivoIcon {
                    visible: !!item.modelData.selected
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"
                    size: 16
                    color: KivoTheme.primary
                }
            }
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }

    function pick(index) {
        request.answer(index)
    }
    onClosed: request.close()
}
