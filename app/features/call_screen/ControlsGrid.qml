import QtQuick
import QtQuick.Layouts
import Kivo.CallScreen

// Two rows of three call controls. Controls that act on the call work only while it is
// active; End always works. A conference call has no Hold and no Transfer.
GridLayout {
    id: grid
    required property CallScreenModel model
    property bool glass: false
    signal endRoom()

    columns: 3
    rowSpacing: 24
    columnSpacing: 0
    readonly property bool live: model.active
    readonly property bool room: model.inRoom

    // first row
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: transfer.implicitHeight
        Disc {
            id: transfer
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !grid.room
            glass: grid.glass
            glyph: "phone-forward"
            iconOffset: Qt.point(-0.5, 0.5)
            label: "Transfer"
            tap: grid.live ? () => grid.model.showPanel(CallScreenModel.Transfer) : null
        }
    }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: transfer.implicitHeight
        Disc {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !grid.room
            glass: grid.glass
            glyph: grid.model.held ? "play" : "pause"
            label: grid.model.held ? "Resume" : "Hold"
            toggled: grid.model.held
            tap: grid.live ? () => grid.model.toggleHold() : null
        }
        Disc {
            objectName: "roomAdd"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: grid.room
            glass: grid.glass
            glyph: "person-add"
            label: "Add"
            tap: grid.model.canAdd ? () => grid.model.showPanel(CallScreenModel.Add) : null
        }
    }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: transfer.implicitHeight
        Disc {
            anchors.horizontalCenter: parent.horizontalCenter
            glass: grid.glass
            glyph: grid.model.muted ? "mic-off" : "mic"
            label: grid.model.talkingWhileMuted ? "You're muted" : "Mute"
            toggled: grid.model.muted
            warning: grid.model.talkingWhileMuted
            tap: grid.live ? () => grid.model.toggleMute() : null
        }
    }
    // second row
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: transfer.implicitHeight
        Disc {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !grid.room
            glass: grid.glass
            glyph: "person-add"
            label: "Add"
            tap: grid.model.canAdd ? () => grid.model.showPanel(CallScreenModel.Add) : null
        }
        Disc {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: grid.model.canRecord
            glass: grid.glass
            glyph: "record"
            label: grid.model.roomRecording ? "Recording" : "Record"
            toggled: grid.model.roomRecording
            tap: grid.model.roomRecording && grid.model.roomMustRecord ? null
                  : () => grid.model.roomRecord(!grid.model.roomRecording)
        }
    }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: transfer.implicitHeight
        Disc {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: "call-end"
            label: "End"
            fill: "#FF3B30"
            tap: () => grid.room ? grid.endRoom() : grid.model.hangUp()
        }
    }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: transfer.implicitHeight
        Disc {
            anchors.horizontalCenter: parent.horizontalCenter
            glass: grid.glass
            glyph: "dial-pad"
            label: "Keypad"
            tap: grid.live ? () => grid.model.showPanel(CallScreenModel.Keypad) : null
        }
    }
}
