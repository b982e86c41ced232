import QtQuick
import QtQuick.Templates as T
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The account chip's menu, as wide as the chip and standing 8 above it: the presences, each
// line with its registration and the numbers it calls from, then Account and Settings.
// `entries` are AccountModel.menu; `chosen(value)` comes once it has closed on an entry.
T.Popup {
    id: menu
    objectName: "accountMenu"
    property var entries: []
    // The chip's box in the window: the menu's bottom edge lies 8 above its top.
    property rect anchor
    property string picked: ""
    // The chip that opened it is gone: nothing is done with what is picked.
    property bool ownerGone: false
    signal chosen(string value)

    readonly property real windowHeight: parent ? parent.height : 0
    x: anchor.x
    width: anchor.width
    y: Math.max(8, anchor.y - 8 - height)
    implicitHeight: Math.min(column.implicitHeight + topPadding + bottomPadding, windowHeight - 16)
    padding: 6
    modal: true
    dim: false
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside

    background: Item {
        // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
        PressFloor {}
        LiquidPanel {
            anchors.fill: parent
            visible: KivoGlass.useLiquidGlass
            radius: 14
            amount: 0.6
            shadow: true
        }
        PlainSurface {
            anchors.fill: parent
            visible: !KivoGlass.useLiquidGlass
            radius: 14
            fill: KivoTheme.surfaceContainerHigh
            outline: KivoTheme.outlineVariant
            shadowColor: Qt.rgba(0, 0, 0, 0.2)
        }
    }

    Flickable {
        anchors.fill: parent
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: parent.width
            LayoutMirroring.enabled: L10n.rightToLeft
            LayoutMirroring.childrenInherit: true
            Repeater {
                model: menu.entries
                delegate: AccountMenuEntry {}
                onItemAdded: (index, item) => {
                    const entry = item as AccountMenuEntry
                    entry.width = Qt.binding(() => column.width)
                    entry.picked.connect(value => menu.pick(value))
                }
            }
        }
    }

    function pick(value) {
        picked = value
        close()
    }

    onClosed: {
        const value = picked
        picked = ""
        chosen(value)
        destroy()
    }
}
