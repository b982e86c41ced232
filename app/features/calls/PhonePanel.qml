import QtQuick
import Kivo.Calls
import Kivo.Shell
import Kivo.Widgets

// The keypad section's body: the line picker and the dial pad, or the current call while one
// is up (never under CallShownElsewhere, where the shell shows the call itself).
Item {
    id: panel
    objectName: "phonePanel"
    property real topInset: 0
    property bool showsCall: !CallShownElsewhere.above
    // The header's actions at its end (the shell's HeaderActions); none by default.
    property Component headerActions: null
    readonly property PhonePanelModel model: PhonePanelModel {}
    readonly property alias pad: pad

    Item {
        id: dialling
        anchors.fill: parent
        visible: !(panel.showsCall && panel.model.hasCall)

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
    Loader {
        anchors.fill: parent
        active: panel.showsCall && panel.model.hasCall
        source: "CallStandIn.qml"
        onLoaded: item.model = panel.model
    }
}
