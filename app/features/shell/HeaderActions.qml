import QtQuick
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets

// The actions at the end of a section header: Refresh (when the section is refreshable),
// the section's own buttons, and in a narrow window the Me button. In a liquid-glass header
// they share one glass capsule that the section's filter menu grows out of: the capsule is
// tinted while a filter is applied and steps aside (invisible, keeping its place) while the
// menu stands in for it.
//
//   HeaderActions { refreshable: true; onRefreshRequested: Navigation.reloadSection(AppSection.Recents)
//                   FilterButton { ... } }
Item {
    id: root
    // Shows the Refresh button, which asks for refreshRequested().
    property bool refreshable: false
    signal refreshRequested()
    // The section's buttons, in their order; in the glass capsule each has a 40 x 42 slot.
    default property alias actions: sectionActions.data
    // A filter of the section is applied; a menu has come out of the capsule.
    property bool filterActive: false
    property bool menuOut: false

    readonly property bool liquid: GlassHeaderStyle.liquid
    readonly property bool narrow: !ShellLayout.isWide(Window.width)
    readonly property bool hasActions: refreshable || sectionActions.children.length > 0
    // A glass header with nothing to hold (no actions, and no Me button in a wide window or
    // signed out) shows no capsule at all.
    readonly property bool shown: !liquid || hasActions || me.visible

    visible: shown
    implicitWidth: shown ? row.implicitWidth + (liquid ? 6 : 0) : 0
    implicitHeight: liquid ? 42 : row.implicitHeight

    LiquidPanel {
        id: capsule
        objectName: "headerCapsule"
        visible: root.liquid
        anchors.fill: parent
        radius: 21
        opacity: root.menuOut ? 0 : 1
        tint: Qt.rgba(tintColors.fill.r, tintColors.fill.g, tintColors.fill.b, tintColors.fill.a * capsule.tintShown)
        property real tintShown: root.filterActive ? 1 : 0
        Behavior on tintShown { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
        readonly property var tintColors: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)
    }

    Row {
        id: row
        x: root.liquid ? 3 : 0
        anchors.verticalCenter: parent.verticalCenter
        opacity: root.menuOut ? 0 : 1
        HeaderIconButton {
            objectName: "refreshButton"
            visible: root.refreshable
            glyph: "refresh"
            tip: "Refresh"
            implicitHeight: root.liquid ? 42 : 40
            onClicked: root.refreshRequested()
        }
        Row {
            id: sectionActions
            anchors.verticalCenter: parent.verticalCenter
        }
        MeButton {
            id: me
            allowed: root.narrow
            compact: root.liquid
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
