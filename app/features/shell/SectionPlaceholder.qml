import QtQuick
import Kivo.Navigation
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
        x: page.LayoutMirroring.enabled ? page.width - width - 12 : 12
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

        GlassSection {
            anchors.fill: parent
            header: Component {
                // Built by the section: what it stands for comes from the scroll scope.
                PanelHeader {
                    readonly property int section: SectionScroll.scope ? SectionScroll.scope.section : AppSection.Keypad
                    title: ShellLayout.label(section)
                    // The settings have no header actions: the Me button would lead to themselves.
                    actions: section === AppSection.Settings ? null : sectionActions
                    property Component sectionActions: Component {
                        HeaderActions {
                            readonly property int section: SectionScroll.scope ? SectionScroll.scope.section : AppSection.Keypad
                            refreshable: section !== AppSection.Keypad
                            onRefreshRequested: Navigation.reloadSection(section)
                        }
                    }
                }
            }
            body: Component {
                Flickable {
                    contentWidth: width
                    contentHeight: height
                    boundsBehavior: Flickable.StopAtBounds
                    ShellIcon {
                        anchors.centerIn: parent
                        name: ShellLayout.icon(SectionScroll.scope ? SectionScroll.scope.section : AppSection.Keypad, false)
                        size: 56
                        color: KivoTheme.outlineVariant
                    }
                }
            }
        }
    }
}
