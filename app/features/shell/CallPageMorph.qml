import QtQuick

// The call page of the narrow layout: its content at the full window size. It says whether
// it is fully open through `reported(open)` after the frame in which that changed, so that
// the app under it stays laid out for the page's first frame. The desktop never shrinks it.
Item {
    id: page
    objectName: "callPage"
    property bool open: true
    property Component content
    // Once the page is fully open (true), or stops being so (false).
    signal reported(bool open)

    // How far open the page is: created open, it is open at once.
    property real amount: open ? 1 : 0
    property var last: undefined
    property bool pending: false

    function announce() {
        const full = amount === 1
        if (full === last)
            return
        last = full
        pending = true
    }
    onAmountChanged: announce()
    Component.onCompleted: announce()
    // After the frame; a page taken away before its frame ended reports nothing.
    Connections {
        target: page.pending ? page.Window.window : null
        function onFrameSwapped() {
            page.pending = false
            page.reported(page.last)
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: page.content
    }
}
