import QtQuick

// The floor of whatever lies on top of other views (a sheet, a pop-up, a dialog, a page over
// the window, a pane over a list): it lies beneath the surface's own controls and takes every
// press that none of them takes, so nothing under the surface reacts. Each such surface puts
// one in as its first child; it fills its parent.
//
// In Qt Quick a press goes on to the pointer handlers of items underneath, a modal pop-up's
// too, unless some handler grabs it for itself: an item that merely accepts it (a MouseArea)
// does not stop a row's TapHandler once a control above it has seen the press passively. The
// floor grabs it, and gives it up to anything that asks (a drag that moves the sheet, a list
// that scrolls).
Item {
    anchors.fill: parent
    // Nothing beneath shows its hover (a button's tooltip) through the surface either.
    HoverHandler { blocking: true }
    TapHandler {
        gesturePolicy: TapHandler.WithinBounds
        acceptedButtons: Qt.AllButtons
        grabPermissions: PointerHandler.ApprovesTakeOverByAnything
    }
}
