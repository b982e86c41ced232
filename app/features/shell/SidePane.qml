import QtQuick
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets

// The wide layout's side pane: the phone panel under the offer to continue a call, and the
// caller pane sliding in over it (340 ms) whenever a caller is chosen and no call is up.
// The caller pane stays built while hidden, so callers open in it rather than on a page.
Item {
    id: pane
    objectName: "sidePane"
    required property HomeModel model
    required property ShellSlots slots
    clip: true

    // The slide: 0 shows the phone panel, 1 the caller pane. Forward it eases out, back it
    // eases in and out; a pane that is due when the side pane is built is there at once.
    property real progress: 0
    property bool forward: true
    readonly property real t: forward ? 1 - Math.pow(1 - progress, 3)
                                      : (progress < 0.5 ? 4 * Math.pow(progress, 3) : 1 - Math.pow(-2 * progress + 2, 3) / 2)
    // Negative right to left: the pane comes in from the end side.
    readonly property real w: LayoutMirroring.enabled ? -width : width

    NumberAnimation { id: slideAnimation; target: pane; property: "progress" }
    function follow() {
        const due = model.callerPaneDue
        if (due && !(slideAnimation.running && forward) && progress < 1)
            run(true)
        else if (!due && !(slideAnimation.running && !forward) && progress > 0)
            run(false)
    }
    function run(toPane) {
        slideAnimation.stop()
        forward = toPane
        slideAnimation.from = progress
        slideAnimation.to = toPane ? 1 : 0
        slideAnimation.duration = 340 * Math.abs(slideAnimation.to - progress)
        slideAnimation.start()
    }
    Component.onCompleted: if (model.callerPaneDue) progress = 1
    Connections {
        target: pane.model
        function onChanged() { pane.follow() }
    }

    Item {
        id: phonePart
        objectName: "phonePart"
        width: pane.width
        height: pane.height
        x: -0.3 * pane.w * pane.t
        visible: pane.t < 1

        Column {
            id: top
            width: parent.width
            Item {
                width: 1
                height: pane.model.callUp ? 0 : 36
            }
            Loader {
                id: offer
                x: 12
                width: parent.width - 24
                sourceComponent: pane.slots.continueCall
                height: item ? (item as Item).implicitHeight : 0
            }
            Item {
                width: 1
                height: offer.height > 0 ? 8 : 0
            }
        }
        Loader {
            objectName: "phonePanel"
            y: top.height
            width: parent.width
            height: parent.height - y
            sourceComponent: pane.slots.phonePanel
            onLoaded: item["topInset"] = Qt.binding(() => pane.model.callUp ? 20 : 0)
        }
        Rectangle {
            anchors.fill: parent
            visible: pane.t > 0
            color: "black"
            opacity: 0.18 * pane.t
        }
    }

    Loader {
        objectName: "callerPane"
        width: pane.width
        height: pane.height
        x: (1 - pane.t) * pane.w
        visible: pane.t > 0
        sourceComponent: pane.slots.callerPane
        onLoaded: item["topInset"] = 20
    }

    // The window can be dragged by the pane's top. Over a call's screen, which always draws
    // dark, its buttons are white (while the caller pane has not slid over it).
    TitleBarSpacer {
        height: 36
        buttons: true
        buttonSides: "end"
        buttonInk: pane.model.callUp && pane.t < 0.5 ? "white" : KivoTheme.onSurface
    }
}
