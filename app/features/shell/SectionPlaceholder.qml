import QtQuick
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets

// Stands in for a section's own view until it is built: its header with the header actions
// (Refresh reloads the section's data; the Me button in a narrow window), and its icon.
// `backAction`, when given, is the page's back control (the settings panel's).
Item {
    id: page
    property int section: AppSection.Recents
    property var backAction: null
    // The room a side pane's page keeps above its header.
    property real topInset: 0

    GlassBackButton {
        id: back
        objectName: "backButton"
        visible: page.backAction !== null
        x: 12
        y: page.topInset + 8
    }
    // Set once: a handler-like name cannot be bound in place, and a binding cannot carry a function.
    Component.onCompleted: back.onPress = function () {
        if (page.backAction)
            page.backAction()
    }

    SectionScroll {
        id: scroll
        section: page.section
        y: page.topInset + (back.visible ? back.height + 8 : 0)
        width: page.width
        height: page.height - y

        Flickable {
            id: list
            anchors.fill: parent
            contentWidth: width
            contentHeight: height
            boundsBehavior: Flickable.StopAtBounds
            ShellIcon {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: header.height / 2
                name: ShellLayout.icon(page.section, false)
                size: 56
                color: KivoTheme.outlineVariant
            }
        }

        PanelHeader {
            id: header
            title: ShellLayout.label(page.section)
            actions: Component {
                // The section comes from the scroll scope: this is built by the header.
                HeaderActions {
                    readonly property int section: SectionScroll.scope ? SectionScroll.scope.section : AppSection.Keypad
                    refreshable: section !== AppSection.Keypad && section !== AppSection.Settings
                    onRefreshRequested: Navigation.reloadSection(section)
                }
            }
        }
    }
}
