import QtQuick
import Kivo.Navigation
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets

// The actions at the end of a section header: Refresh (when the section is refreshable),
// the section's own buttons, and in a narrow window the Me button. In a liquid-glass header
// they share one glass capsule that the section's filter menu grows out of: the capsule is
// tinted while a filter inside it is applied and steps aside (invisible, keeping its place)
// while the menu stands in for it.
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

    readonly property bool liquid: GlassHeaderStyle.liquid
    readonly property bool narrow: !ShellLayout.isWide(Window.width)
    readonly property bool hasActions: refreshable || sectionActions.children.length > 0
    // A glass header with nothing to hold (no actions, and no Me button in a wide window or
    // signed out) shows no capsule at all.
    readonly property bool shown: !liquid || hasActions || me.visible
    readonly property alias capsule: scope

    visible: shown
    implicitWidth: shown ? row.implicitWidth + (liquid ? 6 : 0) : 0
    implicitHeight: liquid ? 42 : row.implicitHeight

    HeaderCapsule {
        id: scope
        objectName: "headerCapsule"
        anchors.fill: parent
        capsule: panel
        // The filter menu draws the capsule's contents while it grows out of it.
        contents: Component {
            ShaderEffectSource {
                width: row.width
                height: row.height
                sourceItem: row
            }
        }

        LiquidPanel {
            id: panel
            objectName: "capsulePanel"
            visible: root.liquid
            anchors.fill: parent
            radius: 21
            opacity: scope.open ? 0 : 1
            property real tintShown: scope.active ? 1 : 0
            Behavior on tintShown { NumberAnimation { duration: 350; easing.type: Easing.OutCubic } }
            readonly property color fill: {
                const t = KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)
                return t.fill
            }
            tint: Qt.rgba(fill.r, fill.g, fill.b, fill.a * tintShown)
        }

        // Hidden by its holder, so that the menu's copy of the row still shows it.
        Item {
            objectName: "capsuleContents"
            anchors.fill: parent
            opacity: root.liquid && scope.open ? 0 : 1
            Row {
                id: row
                x: root.liquid ? 3 : 0
                anchors.verticalCenter: parent.verticalCenter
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
    }
}
