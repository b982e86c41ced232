import QtQuick
import Kivo.Widgets
import Kivo.Theme

// The frame of every bottom sheet: a glass panel (radius 34) or, in the plain look, a
// translucent card over the blurred, deepened backdrop (opaque where nothing blurs it); with
// an optional drag handle above the content. KivoKit.showGlassSheet puts the caller's view in one.
Item {
    id: root
    property bool handle: false
    // How much of the sheet is shown, 0..1: the glass's strength and the content's opacity.
    property real strength: 1
    property real bottomInset: 0      // the window's bottom system padding
    default property alias content: holder.data
    // Where the content goes (for views made at run time).
    readonly property Item body: holder
    readonly property real margin: 8

    implicitWidth: 320
    implicitHeight: column.implicitHeight + Math.max(bottomInset, margin)

    Loader {
        id: face
        x: root.margin
        width: root.width - 2 * root.margin
        height: root.height - Math.max(root.bottomInset, root.margin)
        sourceComponent: KivoGlass.useLiquidGlass ? glassFace : plainFace
    }
    Component {
        id: glassFace
        LiquidPanel {
            radius: 34
            shadow: true
            amount: 0.4
            blur: 18
            strength: root.strength
        }
    }
    Component {
        id: plainFace
        Item {
            opacity: root.strength
            FrostedBackdrop {
                id: frost
                anchors.fill: parent
                radius: 34
            }
            // The card lets the backdrop through only where that backdrop is blurred past
            // reading; where it is not (the software renderer, or no backdrop) the card is
            // opaque, or the text behind would show between the sheet's own controls.
            readonly property real cover: frost.layered ? 0 : 1
            Rectangle {
                id: card
                objectName: "sheetCard"
                anchors.fill: parent
                radius: 34
                readonly property real topAlpha: 0.62 + (1 - 0.62) * parent.cover
                readonly property real bottomAlpha: (KivoTheme.dark ? 0.70 : 0.72) * (1 - parent.cover) + parent.cover
                gradient: Gradient {
                    GradientStop { position: 0; color: KivoTheme.dark ? Qt.rgba(0x3a / 255, 0x3a / 255, 0x3c / 255, card.topAlpha) : Qt.rgba(1, 1, 1, card.topAlpha) }
                    GradientStop { position: 1; color: KivoTheme.dark ? Qt.rgba(0x1c / 255, 0x1c / 255, 0x1e / 255, card.bottomAlpha) : Qt.rgba(0xf2 / 255, 0xf2 / 255, 0xf7 / 255, card.bottomAlpha) }
                }
                border.width: 0.6
                border.color: KivoTheme.dark ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(0, 0, 0, 0.08)
            }
        }
    }

    Column {
        id: column
        x: root.margin
        width: root.width - 2 * root.margin
        opacity: root.strength
        Item {
            objectName: "handle"
            visible: root.handle
            width: parent.width
            height: visible ? 10 + 5 + 14 : 0
            Rectangle {
                y: 10
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 5
                radius: 3
                color: KivoTheme.dark ? Qt.rgba(1, 1, 1, 0.28) : Qt.rgba(0, 0, 0, 0.28)
            }
        }
        Item {
            id: holder
            width: parent.width
            implicitHeight: childrenRect.height
            height: implicitHeight
        }
    }
}
