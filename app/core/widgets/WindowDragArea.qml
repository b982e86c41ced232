import QtQuick
import Kivo.Widgets

// Pressing on the content and dragging moves the window (it has no title bar of its own).
Item {
    id: root
    default property alias content: body.data
    readonly property bool dragging: drag.active
    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    Item {
        id: body
        anchors.fill: parent
    }

    DragHandler {
        id: drag
        target: null
        grabPermissions: PointerHandler.CanTakeOverFromItems | PointerHandler.CanTakeOverFromHandlersOfDifferentType
        onActiveChanged: {
            if (active && root.Window.window)
                root.Window.window.startSystemMove()
        }
    }
}
