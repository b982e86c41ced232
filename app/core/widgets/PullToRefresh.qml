import QtQuick
import Kivo.Widgets
import Kivo.Theme

// Around a list: pulling it down past its top (a drag with the mouse or touchpad) reloads it.
// `refresh` is called once per pull; the spinner turns until the promise it returns settles.
// Under a floating header the list starts below the header and the spinner shows below it.
//
//   PullToRefresh { refresh: () => calls.reload(); topPadding: 8; ListView { ... } }
Item {
    id: root
    // () => a promise, or anything for a reload that is done at once.
    property var refresh: null
    // The list's own padding at its top.
    property real topPadding: 0
    default property alias content: holder.data
    readonly property Flickable list: holder.children.length > 0 ? holder.children[0] as Flickable : null
    readonly property real headerHeight: FloatingHeader.height
    readonly property alias refreshing: state.refreshing

    // Room kept open for the spinner while it turns.
    property real hold: 0
    readonly property real overscroll: list ? Math.max(0, -list.verticalOvershoot) : 0

    PullRefreshState { id: state }

    Item {
        id: holder
        anchors.fill: parent
    }

    // The list fills the area.
    Binding { target: root.list; property: "width"; value: root.width }
    Binding { target: root.list; property: "height"; value: root.height }
    Binding {
        target: root.list
        property: "topMargin"
        value: state.spacer(root.headerHeight, root.topPadding) + state.listPadding(root.headerHeight, root.topPadding) + root.hold
    }
    // A short list can be pulled as well. Only a drag goes past the top: a flick that ends
    // there stops, so a quick short pull never reaches the trigger on its momentum.
    Binding { target: root.list; property: "flickableDirection"; value: Flickable.VerticalFlick }
    Binding { target: root.list; property: "boundsBehavior"; value: Flickable.DragOverBounds }

    // A list resting at its top stays at its top when the room above it changes (the header
    // grows back as the list returns to the top, or the glass look is switched).
    property real lastMargin: 0
    Connections {
        target: root.list
        function onTopMarginChanged() {
            const list = root.list
            const atTop = list.contentY <= list.originY - root.lastMargin + 0.5
            if (atTop && !list.dragging && !list.flicking)
                list.contentY = list.originY - list.topMargin
            root.lastMargin = list.topMargin
        }
    }

    // Only the hand pulls: a list that a flick carries past its top, or that springs back,
    // starts nothing.
    readonly property real pull: list && list.dragging ? overscroll : 0
    onPullChanged: {
        if (!state.pulled(pull))
            return
        hold = state.indicatorHeight
        const answer = root.refresh ? root.refresh() : undefined
        if (answer && typeof answer.then === "function")
            answer.then(root.done, root.done)
        else
            Qt.callLater(root.done)
    }

    function done() {
        state.finished(root.overscroll)
        release.restart()
    }

    // The held room closes again once the list has come back to its top.
    NumberAnimation {
        id: release
        target: root
        property: "hold"
        to: 0
        duration: 260
        easing.type: Easing.OutCubic
    }

    ActivitySpinner {
        id: spinner
        objectName: "pullSpinner"
        readonly property real room: Math.max(root.overscroll, root.hold)
        visible: room > 0
        radius: 10
        color: KivoTheme.onSurfaceVariant
        running: state.refreshing
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.headerHeight + Math.max(0, room / 2 - radius)
        opacity: state.progress(root.overscroll)
        scale: 0.6 + 0.4 * opacity
    }
}
