import QtQuick
import Kivo.Widgets

// Pressing on the content and dragging moves the window (it has no title bar of its own); a
// double click zooms it, as a title bar's would, unless `zooms` is off (a window of fixed size).
Item {
    id: root
    default property alias content: body.data
    readonly property bool dragging: drag.active
    property bool zooms: true
    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    Item {
        id: body
        anchors.fill: parent
    }

    // One move of the window per press. Once the window manager has the pointer, Qt never sees
    // the press end: when the button comes up (X11) it cancels the move and then sees the same
    // press drag again, and a move started then, with no button held, would follow the pointer
    // until the next click. So a move starts only once for a press: a new press lets the next
    // move start.
    property bool movedThisPress: false
    PointHandler {
        acceptedButtons: Qt.LeftButton
        onActiveChanged: if (active) root.movedThisPress = false
    }
    DragHandler {
        id: drag
        target: null
        grabPermissions: PointerHandler.CanTakeOverFromItems | PointerHandler.CanTakeOverFromHandlersOfDifferentType
        onActiveChanged: {
            if (!active || root.movedThisPress || !root.Window.window)
                return
            root.movedThisPress = true
            root.Window.window.startSystemMove()
        }
    }
    TapHandler {
        enabled: root.zooms
        acceptedButtons: Qt.LeftButton
        // Each second tap of a quick run: two double clicks in a row zoom and restore.
        onTapped: {
            const w = root.Window.window
            if (w && tapCount % 2 === 0)
                w.visibility === Window.Maximized ? w.showNormal() : w.showMaximized()
        }
    }
}
