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

    // Paints what lies outside the card's rounded corners, inside its box, in one colour: the
    // inner edge of a wide border is the card's outline, drawn smooth like any rounded
    // rectangle.
    component CardCorners: Item {
        property color ground
        Rectangle {
            x: -6
            y: -6
            width: parent.width + 12
            height: parent.height + 12
            radius: 14 + 6
            color: "transparent"
            border.width: 6
            border.color: parent.ground
        }
    }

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

        // The content is clipped to the card's box and the corners outside its rounded
        // outline are painted over in the shell's ground. A masked layer would draw the whole
        // card again whenever anything in it changes (a running time, a row's hover), which
        // was most of what a window at rest cost.
        Item {
            id: inside
            anchors.fill: parent
            clip: true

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

            // The shell's ground, layer by layer as HomeShell lays it: its colour, the faint
            // glow from the top (there by the top corners, gone by the bottom ones), the tint.
            CardCorners { width: inside.width; height: inside.height; ground: KivoTheme.surfaceContainerLow }
            Item {
                width: inside.width
                height: inside.height / 2
                clip: true
                CardCorners {
                    width: inside.width
                    height: inside.height
                    ground: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b,
                                    0.05 * Math.max(0, 1 - (card.y + 7) / (0.6 * wide.height)))
                }
            }
            CardCorners { width: inside.width; height: inside.height; ground: KivoKit.windowGlassTint(KivoTheme.dark) }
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
