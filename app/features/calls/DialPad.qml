import QtQuick
import QtQuick.Controls
import Kivo.Calls
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The dial pad: the number field, the suggestions, the keypad and the call row. It decides
// nothing about calls: its model hands the number to the owner (`source`).
Item {
    id: pad
    // The owner: a DialSource (the phone panel's model, or a call screen's pad owner).
    property var source: null
    property bool glass: KivoGlass.useLiquidGlass
    property string callIcon: "phone"
    property point callIconOffset: Qt.point(0, 0)
    // The theme's colours and the window's glass, unless the pad lies on a ground of its own
    // (the call screen is always dark, over its own background).
    property color ink: KivoTheme.onSurface
    property color hintInk: KivoTheme.outline
    property color detailInk: KivoTheme.onSurfaceVariant
    property color ground: KivoTheme.surface
    property bool darkGround: KivoTheme.dark
    property Item backdrop: KivoGlass.backdrop
    // The keys' rows and circles: a short call screen packs them closer and smaller.
    property real rowHeight: 94
    property real keySize: 80
    readonly property alias model: model
    readonly property alias field: field

    implicitWidth: 300
    implicitHeight: 64 + 44 + 8 + keys.height + 12 + 80
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    DialPadModel {
        id: model
        source: pad.source
        onFailed: text => KivoKit.showToast(pad, text, { error: true })
        onToast: (text, kind) => KivoKit.showToast(pad, text, kind)
    }

    Column {
        anchors.fill: parent
        DialField {
            id: field
            width: parent.width
            model: model
            ink: pad.ink
            hintInk: pad.hintInk
        }
        ChipStrip {
            width: parent.width
            model: model
            glass: pad.glass
            ink: pad.ink
            detailInk: pad.detailInk
            ground: pad.ground
            darkGround: pad.darkGround
            backdrop: pad.backdrop
        }
        Item { width: 1; height: 8 }
        KeypadGrid {
            id: keys
            width: parent.width
            glass: pad.glass
            ink: pad.ink
            darkGround: pad.darkGround
            backdrop: pad.backdrop
            rowHeight: pad.rowHeight
            keySize: pad.keySize
            onDigit: (key) => model.press(key)
            onPlus: model.plus()
        }
        Item { width: 1; height: 12 }
        Item {
            id: bottomRow
            width: parent.width
            height: 80
            readonly property real inset: Math.max(0, Math.min(999, (width - 240) / 4))
            readonly property real slot: (width - 2 * inset) / 3

            DialButton {
                x: bottomRow.inset + bottomRow.slot + (bottomRow.slot - width) / 2
                lineState: model.lineState
                tappable: model.canCall || model.lineState !== DialPadModel.Ready
                glyph: pad.callIcon
                iconOffset: pad.callIconOffset
                tooltip: model.callTooltip
                onClicked: model.tapCall()
            }
            AbstractButton {
                id: erase
                objectName: "deleteButton"
                readonly property real restX: bottomRow.inset + 2 * bottomRow.slot + (bottomRow.slot - width) / 2
                width: 80
                height: 80
                x: model.hasText ? restX : restX - 0.35 * width
                opacity: model.hasText ? 1 : 0
                visible: opacity > 0
                enabled: model.hasText
                focusPolicy: Qt.NoFocus
                Behavior on opacity { NumberAnimation { duration: 200 } }
                Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                Accessible.name: { L10n.language; return L10n.tr("Delete") }
                onClicked: model.backspace()
                onPressAndHold: model.clear()
                contentItem: Item {
                    SvgArt {
                        anchors.centerIn: parent
                        width: 30
                        height: 30
                        color: pad.ink
                        source: "qrc:/qt/qml/Kivo/Calls/icons/delete-left.svg"
                    }
                }
                background: Item {}
            }
        }
    }
}
