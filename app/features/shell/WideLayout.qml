import QtQuick
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets

// The wide layout: the sidebar, and the content card with the shown section, a hairline and
// the side pane. Only the shown section is built; a new section is built afresh.
Item {
    id: wide
    objectName: "wideLayout"
    required property HomeModel model
    required property ShellSlots slots
    property Item context: wide
    readonly property alias chip: sidebar.chip

    Sidebar {
        id: sidebar
        x: wide.LayoutMirroring.enabled ? wide.width - width : 0
        width: 232
        height: wide.height
        model: wide.model
        slots: wide.slots
    }

    // No margin where the card meets the sidebar; 8 everywhere else.
    Item {
        id: card
        objectName: "contentCard"
        x: wide.LayoutMirroring.enabled ? 8 : 232
        y: 8
        width: wide.width - 232 - 8
        height: wide.height - 16

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: KivoTheme.surface
        }

        RoundedClip {
            id: inside
            anchors.fill: parent
            radius: 14
            implicitWidth: 0
            implicitHeight: 0

            SectionHost {
                id: section
                objectName: "sectionContent"
                x: wide.LayoutMirroring.enabled ? pane.width + 1 : 0
                width: inside.width - pane.width - 1
                height: inside.height
                model: wide.model
                slots: wide.slots
                section: wide.model.shown
                clip: true

                // The list goes on below: a fade over the bottom of the content.
                Rectangle {
                    objectName: "listFade"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 48
                    opacity: wide.model.listFade ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 180 } }
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(KivoTheme.surface.r, KivoTheme.surface.g, KivoTheme.surface.b, 0) }
                        GradientStop { position: 1; color: Qt.rgba(KivoTheme.surface.r, KivoTheme.surface.g, KivoTheme.surface.b, 0.92) }
                    }
                }
            }

            Rectangle {
                x: wide.LayoutMirroring.enabled ? pane.width : section.width
                width: 1
                height: inside.height
                color: KivoTheme.outlineVariant
            }

            SidePane {
                id: pane
                x: wide.LayoutMirroring.enabled ? 0 : inside.width - width
                width: 360
                height: inside.height
                model: wide.model
                slots: wide.slots
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 14
            color: "transparent"
            border.width: 0.5
            border.color: KivoTheme.outlineVariant
        }
    }
}
