import QtQuick
import Kivo.Widgets
import Kivo.CallScreen

// A call ringing in on the desktop: "Message" when offered, then Decline and Answer side by
// side. The controls take the keyboard focus at once: Enter answers, Escape declines.
FocusScope {
    id: controls
    required property CallScreenModel model
    property bool glass: false
    property bool offersMessage: false
    // `from`: the Message button, under which a wide window opens the choice.
    signal message(Item from)

    implicitHeight: column.implicitHeight
    height: implicitHeight
    focus: visible
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()
    Keys.onReturnPressed: controls.model.answer()
    Keys.onEnterPressed: controls.model.answer()
    Keys.onEscapePressed: controls.model.hangUp()

    Column {
        id: column
        width: parent.width
        spacing: 16
        CapsuleButton {
            id: messageButton
            objectName: "messageCapsule"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: controls.offersMessage
            glass: controls.glass
            glyph: "chat"
            label: "Message"
            tap: () => controls.message(messageButton)
        }
        Row {
            width: parent.width
            spacing: 12
            AnswerCapsule {
                objectName: "declineCapsule"
                width: (parent.width - 12) / 2
                glass: controls.glass
                glyph: "call-end"
                label: "Decline"
                keyHint: "Esc"
                fill: "#FF3B30"
                tap: () => controls.model.hangUp()
            }
            AnswerCapsule {
                objectName: "answerCapsule"
                width: (parent.width - 12) / 2
                glass: controls.glass
                glyph: "phone"
                label: "Answer"
                keyHint: "↩"
                fill: "#34C759"
                tap: () => controls.model.answer()
            }
        }
    }
}
