import QtQuick
import QtQuick.Templates as T
import Kivo.Shell
import Kivo.Widgets
import Kivo.L10n

// The global search in a wide window: a glass sheet floating over the shell behind a light
// barrier, a little above the middle. A tap on the barrier, the bar's Cancel and Escape close
// it; it destroys itself once closed.
T.Popup {
    id: dialog
    objectName: "searchDialog"
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0

    // 8 from the top and the bottom; the sheet is 620 wide at most and 240 to 560 high.
    readonly property real area: windowHeight - 16
    readonly property real sheetHeight: Math.max(240, Math.min(560, area))
    width: Math.min(windowWidth - 32, 620)
    height: sheetHeight
    x: (windowWidth - width) / 2
    y: 8 + (area - sheetHeight) * 0.3

    modal: true
    dim: true
    focus: true
    padding: 0
    margins: -1
    // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
    background: PressFloor {}
    closePolicy: T.Popup.CloseOnPressOutside
    onClosed: dialog.destroy()

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.25)
        Accessible.role: Accessible.Button
        Accessible.name: { L10n.language; return L10n.tr("Close") }
    }

    // The curved appearance, 0..1: out-cubic opening, in-cubic closing, 220 ms each way.
    property real v: 0
    enter: Transition {
        NumberAnimation { property: "v"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "v"; to: 0; duration: 220; easing.type: Easing.InCubic }
    }

    contentItem: GlassSheet {
        strength: Math.max(0, Math.min(1, dialog.v))
        transform: [
            Scale {
                origin.x: dialog.width / 2
                origin.y: dialog.height / 2
                xScale: 0.97 + 0.03 * dialog.v
                yScale: 0.97 + 0.03 * dialog.v
            },
            Translate { y: (1 - dialog.v) * 10 }
        ]
        SearchPage {
            y: 8
            width: dialog.width - 16
            height: dialog.height - 16
            inDialog: true
            onCloseRequested: dialog.close()
        }
    }
}
