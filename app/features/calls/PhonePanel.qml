pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Calls
import Kivo.Navigation
import Kivo.Widgets

// The keypad section's body: the line picker and the dial pad, or the current call's view
// while one is up (never under CallShownElsewhere, where the shell shows the call itself).
Item {
    id: panel
    objectName: "phonePanel"
    property real topInset: 0
    property bool showsCall: !CallShownElsewhere.above
    // The current call's view, given by whoever places the panel; it gets `topInset`.
    property Component callView: null
    readonly property bool callShown: showsCall && model.hasCall && callView !== null
    property bool callViewMade: false
    onCallShownChanged: if (callShown) callViewMade = true
    // The header's actions at its end (the shell's HeaderActions); none by default.
    property Component headerActions: null
    readonly property PhonePanelModel model: PhonePanelModel {}
    readonly property alias pad: pad

    Item {
        id: dialling
        anchors.fill: parent
        visible: !panel.callShown

        WindowDragArea {
            id: header
            x: 16
            y: panel.topInset + 24
            width: parent.width - 32
            height: 48
            LinePicker {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 112)
            }
            Loader {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: panel.headerActions
            }
        }
        Item {
            id: room
            anchors.fill: parent
            anchors.topMargin: header.y + header.height + 12 + 24
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.bottomMargin: 24 + FloatingNav.clearance
            DialPad {
                id: pad
                objectName: "dialPad"
                source: panel.model
                width: Math.max(300, Math.min(380, room.width))
                height: implicitHeight
                anchors.centerIn: parent
                scale: Math.min(1, room.height / implicitHeight, room.width / 300)
            }
        }
    }
    // Built for the first call and kept, hidden, for the next: making it anew for every call
    // left more memory behind each time. Its model starts every call on the controls, with
    // no typed digits, so no call inherits another's panels.
    // The call takes the keyboard whenever it shows: a hidden dial field keeps the focus it had
    // and would go on collecting what is typed (and Enter would call it).
    Loader {
        objectName: "callView"
        width: panel.width
        height: panel.height
        active: panel.callView !== null && (panel.callShown || panel.callViewMade)
        visible: panel.callShown
        sourceComponent: panel.callView
        onLoaded: {
            item["topInset"] = Qt.binding(() => panel.topInset)
            if (visible)
                item.forceActiveFocus()
        }
        onVisibleChanged: if (visible && item) item.forceActiveFocus()
    }
    // Once the last call is gone the dial field has the keyboard again, as before the first call,
    // so that a number typed and Enter call it: here, or in the dial pad that the call page of a
    // narrow window covered. A field the user is typing in elsewhere keeps it.
    function typingElsewhere() {
        const focused = panel.Window.activeFocusItem
        return focused !== null && focused.visible && (focused instanceof TextInput || focused instanceof TextEdit)
    }
    Connections {
        target: panel.model
        function onCallChanged() {
            if (!panel.model.hasCall)
                Qt.callLater(() => {
                    if (!panel.model.hasCall && pad.visible && !panel.typingElsewhere())
                        pad.field.takeFocus()
                })
        }
    }
}
