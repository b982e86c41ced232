import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The filter button of a section header: the filter glyph, filled and in the accent while a
// filter is applied. Pressing it reports where the menu should grow from: the header's whole
// glass capsule when the button sits in one, else the button itself (window coordinates).
//
//   FilterButton { active: calls.filtered; onOpened: anchor => KitRules.showFilterMenu(this, anchor, groups) }
AbstractButton {
    id: button
    property bool active: false
    signal opened(rect anchor)

    width: 40
    height: 42
    padding: 0
    focusPolicy: Qt.NoFocus
    Accessible.name: ToolTip.text
    background: null

    readonly property color tint: {
        const t = KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)
        return t.fill
    }

    contentItem: Item {
        Rectangle {
            anchors.centerIn: parent
            width: 36
            height: 36
            radius: 18
            color: KivoTheme.onSurface
            opacity: button.pressed ? 0.1 : button.hovered ? 0.05 : 0
        }
        KivoIcon {
            objectName: "filterGlyph"
            anchors.centerIn: parent
            name: button.active ? "filter-fill" : "filter"
            size: 26
            color: button.active ? button.tint : KivoTheme.onSurfaceVariant
        }
    }
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: { L10n.language; return L10n.tr("Filter") }

    // The box in window coordinates; nothing before it is laid out.
    function rect() {
        if (!button.Window.window || width <= 0 || height <= 0)
            return Qt.rect(0, 0, 0, 0)
        const p = button.mapToItem(null, 0, 0)
        return Qt.rect(p.x, p.y, width, height)
    }

    onClicked: {
        const capsule = KitRules.headerCapsuleOf(button)
        const around = capsule ? capsule.anchorRect() : Qt.rect(0, 0, 0, 0)
        if (capsule && around.width > 0) {
            KitRules.setPendingCapsule(capsule)
            button.opened(around)
        } else {
            KitRules.setPendingCapsule(null)
            button.opened(button.rect())
        }
    }

    // The capsule tints itself while a filter inside it is applied.
    property Item capsule: null
    Component.onCompleted: {
        capsule = KitRules.headerCapsuleOf(button)
        KitRules.reportFilterActive(button, capsule, active)
    }
    onParentChanged: {
        const found = KitRules.headerCapsuleOf(button)
        if (found !== capsule) {
            capsule = found
            KitRules.reportFilterActive(button, capsule, active)
        }
    }
    onActiveChanged: KitRules.reportFilterActive(button, capsule, active)
    Component.onDestruction: KitRules.reportFilterActive(null, capsule, false)
}
