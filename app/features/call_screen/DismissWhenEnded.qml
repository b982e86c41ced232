import QtQuick

// Around a call view: once the call has ended, a click anywhere or Escape dismisses it at once
// instead of waiting for the engine to remove it.
FocusScope {
    id: root
    property bool ended: false
    signal dismiss()
    default property alias content: holder.data

    onEndedChanged: if (ended) forceActiveFocus()
    Keys.onEscapePressed: event => {
        if (!root.ended) {
            event.accepted = false
            return
        }
        root.dismiss()
    }

    Item {
        id: holder
        anchors.fill: parent
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.ended
        onClicked: root.dismiss()
    }
}
