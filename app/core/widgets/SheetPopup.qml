pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.L10n

// The modal bottom sheet that KivoKit.showGlassSheet opens: a GlassSheet with its handle
// around the caller's view. Dragging it down closes it (enableDrag), as do a tap on the
// barrier and Escape (isDismissible); the view closes it with a value through sheet.finish.
T.Popup {
    id: popup
    objectName: "kivoSheet"
    required property var request
    property Component builder
    property bool enableDrag: true
    property bool isDismissible: true
    property real maxWidth: 520

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0

    modal: true
    dim: true
    focus: true
    closePolicy: isDismissible ? T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside : T.Popup.NoAutoClose
    padding: 0
    margins: -1
    // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
    background: PressFloor {}
    implicitWidth: contentWidth + leftPadding + rightPadding
    implicitHeight: contentHeight + topPadding + bottomPadding
    width: Math.min(maxWidth, windowWidth)
    height: Math.min(implicitHeight, windowHeight)
    x: (windowWidth - width) / 2
    y: windowHeight - height + Math.max(0, drag)

    T.Overlay.modal: Rectangle { color: "#2e000000" }

    property real drag: 0
    property real shift: 0
    enter: Transition {
        NumberAnimation { property: "shift"; from: 1; to: 0; duration: 250; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "shift"; to: 1; duration: 200; easing.type: Easing.InCubic }
    }

    contentItem: Item {
        implicitWidth: frame.implicitWidth
        implicitHeight: frame.implicitHeight
        transform: Translate { y: popup.shift * popup.height }

        GlassSheet {
            id: frame
            anchors.fill: parent
            handle: true
            strength: 1
            LayoutMirroring.enabled: L10n.rightToLeft
            LayoutMirroring.childrenInherit: true
        }

        DragHandler {
            id: dragger
            enabled: popup.enableDrag
            target: null
            xAxis.enabled: false
            onTranslationChanged: popup.drag = translation.y
            onActiveChanged: {
                if (active)
                    return
                if (popup.drag > popup.height / 3 || centroid.velocity.y > 700)
                    popup.close()
                else
                    popup.drag = 0
            }
        }
    }

    // What the sheet's view calls to close it with a value.
    function finish(value) {
        request.answer(value)
        close()
    }

    Component.onCompleted: {
        if (!builder)
            return
        const view = builder.createObject(frame.body, {})
        if (!view)
            return
        if ("sheet" in view)
            view.sheet = popup
        view.width = Qt.binding(() => frame.body.width)
    }
    onClosed: request.close()
}
