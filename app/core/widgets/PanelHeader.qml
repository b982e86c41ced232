pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// A section's title row with its actions. While the section's list (SectionScroll) is at its
// top the title is large at the start edge; once scrolled it shrinks to the centre, in the
// glass header style (GlassHeaderStyle) on a small glass capsule, and a tap on it scrolls the
// list back up. Dragging the header moves the window.
//
//   PanelHeader { title: "Calls"; actions: Row { GlassIconButton { ... } } }
WindowDragArea {
    id: header
    property string title
    property Component actions

    readonly property bool scrolled: SectionScroll.scrolled
    readonly property bool liquid: GlassHeaderStyle.liquid
    readonly property bool mirrored: LayoutMirroring.enabled

    width: parent ? parent.width : implicitWidth
    implicitWidth: 320
    implicitHeight: topPad + 48 + bottomPad

    property real topPad: scrolled ? 4 : 24
    property real bottomPad: scrolled ? 4 : 12
    // 0 at the start edge in the large style, 1 centred in the small one.
    property real centring: scrolled ? 1 : 0
    Behavior on topPad { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
    Behavior on bottomPad { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
    Behavior on centring { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

    // The capsule: grows in over the last part of the 220 ms on the way to scrolled, gone in
    // the first part on the way back.
    property real capsule: 0
    onScrolledChanged: {
        growing.stop()
        shrinking.stop()
        if (scrolled)
            growing.start()
        else
            shrinking.start()
    }
    SequentialAnimation {
        id: growing
        PauseAnimation { duration: 121 }
        NumberAnimation { target: header; property: "capsule"; to: 1; duration: 99; easing.type: Easing.OutQuad }
    }
    SequentialAnimation {
        id: shrinking
        NumberAnimation { target: header; property: "capsule"; to: 0; duration: 77; easing.type: Easing.InQuad }
    }
    Component.onCompleted: capsule = scrolled ? 1 : 0

    Item {
        id: box
        x: 16
        y: header.topPad
        width: header.width - 32
        height: 48

        Loader {
            id: actionsSlot
            objectName: "actions"
            active: header.actions !== null
            sourceComponent: header.actions
            anchors.verticalCenter: parent.verticalCenter
            x: header.mirrored ? 0 : box.width - width
        }

        Item {
            id: titleArea
            objectName: "titleArea"
            readonly property real room: box.width - (actionsSlot.item ? actionsSlot.width + 8 : 0) * (header.centring > 0 ? 2 : 1)
            readonly property real padX: 14 * (header.liquid ? header.capsule : 0)
            readonly property real padY: 6 * (header.liquid ? header.capsule : 0)
            width: Math.min(label.implicitWidth, Math.max(0, room - 2 * padX)) + 2 * padX
            height: label.implicitHeight + 2 * padY
            anchors.verticalCenter: parent.verticalCenter
            readonly property real startX: header.mirrored ? box.width - width : 0
            x: startX + ((box.width - width) / 2 - startX) * header.centring
            opacity: header.scrolled && KivoKit.headerMenuOpen ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 220 } }

            LiquidPanel {
                objectName: "capsule"
                anchors.fill: parent
                visible: header.liquid && header.scrolled && KivoGlass.useLiquidGlass
                radius: 16
                amount: 0
                strength: header.capsule
            }
            KivoText {
                id: label
                objectName: "title"
                x: titleArea.padX
                y: titleArea.padY
                width: titleArea.width - 2 * titleArea.padX
                text: header.title
                maximumLineCount: 1
                elide: Text.ElideRight
                color: KivoTheme.onSurface
                font: {
                    const large = KivoTheme.headlineSmall.font
                    const small = KivoTheme.type(600, KivoTheme.onSurface, KivoTheme.titleMedium.size, 1.6).font
                    const f = header.centring < 0.5 ? large : small
                    return Qt.font({ family: f.family, weight: f.weight,
                                     pixelSize: large.pixelSize + (small.pixelSize - large.pixelSize) * header.centring })
                }
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                enabled: header.scrolled
                onTapped: header.SectionScroll.toTop()
            }
        }
    }
}
