pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.L10n

// One toast in its window, put up by KivoKit.showToast: it grows out of a circle as it drops
// in, morphs when its message changes in place, and leaves on a tap, an upward throw or when
// its time is up (the entry keeps the time).
T.Popup {
    id: toast
    objectName: "kivoToast"
    required property ToastEntry entry

    modal: false
    dim: false
    focus: false
    closePolicy: T.Popup.NoAutoClose
    padding: 0
    margins: -1
    z: 1000
    // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
    background: PressFloor {}
    enter: null
    exit: null

    readonly property real windowWidth: parent ? parent.width : 0
    property real springTime: 0
    property real open: 0
    property real swap: 1
    property real shake: 0
    property real markProgress: 0
    property real settledWidth: 0
    property real morphFrom: -1
    property real dragOffset: 0

    ToastMotion {
        id: motion
        open: toast.open
        swap: toast.swap
        shake: toast.shake
        targetWidth: capsule.naturalWidth
        morphFrom: toast.morphFrom
        capsuleHeight: capsule.naturalHeight
        dragOffset: toast.dragOffset
        error: toast.entry.kind === "error"
        reducedMotion: KivoKit.reducedMotion
        onChanged: if (settles) toast.settledWidth = capsule.naturalWidth
    }

    width: Math.max(0, motion.width)
    height: capsule.naturalHeight
    x: (windowWidth - width) / 2 + motion.dx
    y: 48 + motion.dy

    contentItem: ToastCapsule {
        id: capsule
        LayoutMirroring.enabled: L10n.rightToLeft
        LayoutMirroring.childrenInherit: true
        glass: toast.entry.glass
        kind: toast.entry.kind
        message: toast.entry.message
        maxTextWidth: motion.maxTextWidth(toast.windowWidth)
        strength: motion.strength
        contentOpacity: motion.contentOpacity
        contentWidth: motion.contentWidth
        markProgress: toast.markProgress
        transformOrigin: Item.Top
        scale: motion.scale
        Accessible.role: Accessible.AlertMessage
        Accessible.name: toast.entry.message

        // A tap sends it away; a press that became a drag does not count as one.
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            onPressedChanged: if (pressed) drag.moved = false
            onTapped: if (!drag.moved) toast.entry.leave()
        }
        DragHandler {
            id: drag
            target: null
            xAxis.enabled: false
            // Short pulls count as drags too (they put the toast back); only a still press is a
            // tap that sends it away.
            dragThreshold: 2
            property real last: 0
            property bool moved: false
            onActiveChanged: {
                if (active) {
                    moved = true
                    last = 0
                } else if (motion.dragLeaves(toast.dragOffset, centroid.velocity.y)) {
                    toast.entry.leave()
                } else {
                    toast.dragOffset = 0
                }
            }
            onTranslationChanged: {
                const dy = translation.y - last
                last = translation.y
                toast.dragOffset = motion.draggedTo(toast.dragOffset, dy)
            }
        }
    }

    NumberAnimation {
        id: growing
        target: toast
        property: "springTime"
        from: 0
        to: 0.9
        duration: 900
    }
    onSpringTimeChanged: if (!entry.leaving) open = motion.spring(springTime)
    NumberAnimation {
        id: leaving
        target: toast
        property: "open"
        to: 0
        duration: 260
        easing.type: Easing.InCubic
        onFinished: toast.entry.remove()
    }
    NumberAnimation {
        id: marking
        target: toast
        property: "markProgress"
        from: 0
        to: 1
        duration: 520
    }
    NumberAnimation {
        id: swapping
        target: toast
        property: "swap"
        from: 0
        to: 1
        duration: 320
    }
    NumberAnimation {
        id: shaking
        target: toast
        property: "shake"
        from: 0
        to: 1
        duration: 420
    }

    Connections {
        target: toast.entry
        function onMarkStarted() {
            marking.restart()
            if (toast.entry.kind === "error")
                shaking.restart()
        }
        function onSwapStarted() {
            toast.morphFrom = toast.settledWidth
            toast.markProgress = 0
            marking.stop()
            swapping.restart()
        }
        function onLeaveStarted() {
            growing.stop()
            leaving.from = toast.open
            leaving.start()
        }
    }

    onOpened: {
        growing.start()
        entry.start()
    }
}
