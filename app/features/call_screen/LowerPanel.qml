import QtQuick
import Kivo.L10n
import Kivo.Theme
import Kivo.Calls
import Kivo.CallScreen

// The lower part of the call screen: answer and decline for a ringing conference call, the
// ended actions, the waiting call's answers, the add and transfer dial pads, the keypad, or
// the controls grid. It cross-fades whenever what it shows changes.
Item {
    id: lower
    required property CallScreenModel model
    property bool glass: false
    property var messageAction: null
    // The height the panel is given before it has to scroll.
    property real room: 0
    signal endRoom()

    readonly property string mode: model.ringingIn ? "answer"
        : model.ended ? "ended"
        : model.hasWaiting && model.panel === CallScreenModel.Controls ? "waiting"
        : model.panel === CallScreenModel.Add ? "add"
        : model.panel === CallScreenModel.Transfer ? "transfer"
        : model.panel === CallScreenModel.Keypad ? "keypad" : "controls"

    implicitHeight: loader.item ? loader.item.implicitHeight : 0
    // The panel cross-fades only when what it shows changes, not when it first appears.
    property bool shown: false
    Component.onCompleted: shown = true

    Loader {
        id: loader
        width: parent.width
        anchors.bottom: parent.bottom
        sourceComponent: lower.mode === "answer" ? answerRow
            : lower.mode === "ended" ? endedRow
            : lower.mode === "waiting" ? waitingAnswers
            : lower.mode === "add" || lower.mode === "transfer" ? dialPad
            : lower.mode === "keypad" ? keypad : grid
        opacity: 1
        onSourceComponentChanged: if (lower.shown) fade.restart()
        NumberAnimation { id: fade; target: loader; property: "opacity"; from: 0; to: 1; duration: 200 }
    }

    Component {
        id: answerRow
        Row {
            Item {
                width: parent.parent.width / 2
                height: decline.implicitHeight
                Disc { id: decline; anchors.horizontalCenter: parent.horizontalCenter; diameter: 80
                       glyph: "call-end"; label: "Decline"; fill: "#FF3B30"; tap: () => lower.model.hangUp() }
            }
            Item {
                width: parent.parent.width / 2
                height: decline.implicitHeight
                Disc { anchors.horizontalCenter: parent.horizontalCenter; diameter: 80
                       glyph: "phone"; label: "Answer"; fill: "#34C759"; tap: () => lower.model.answer() }
            }
        }
    }
    Component {
        id: endedRow
        Item {
            implicitHeight: again.implicitHeight + 100
            Row {
                width: parent.width
                Item {
                    visible: lower.model.canCallAgain
                    width: parent.width / (lower.messageAction && visible ? 2 : 1)
                    height: again.implicitHeight
                    Disc { id: again; anchors.horizontalCenter: parent.horizontalCenter
                           glyph: "phone"; label: "Call again"; fill: "#34C759"; tap: () => lower.model.callAgain() }
                }
                Item {
                    visible: lower.messageAction !== null
                    width: parent.width / (lower.model.canCallAgain ? 2 : 1)
                    height: again.implicitHeight
                    Disc { id: messageDisc; anchors.horizontalCenter: parent.horizontalCenter; glass: lower.glass
                           glyph: "chat"; label: "Message"; tap: () => lower.messageAction(messageDisc) }
                }
            }
        }
    }
    Component {
        id: waitingAnswers
        WaitingAnswers { model: lower.model; glass: lower.glass }
    }
    Component {
        id: dialPad
        Item {
            implicitHeight: pad.implicitHeight
            InCallDialPad {
                id: pad
                objectName: lower.mode === "add" ? "addPad" : "transferPad"
                width: Math.min(parent.width, 330)
                height: implicitHeight
                anchors.horizontalCenter: parent.horizontalCenter
                screenModel: lower.model
                adding: lower.mode === "add"
                glass: lower.glass
                room: lower.room
            }
        }
    }
    Component {
        id: keypad
        Column {
            spacing: 16
            KeypadGrid {
                objectName: "inCallKeys"
                anchors.horizontalCenter: parent.horizontalCenter
                glass: lower.glass
                ink: "white"
                darkGround: true
                backdrop: null
                rowHeight: 88
                onDigit: key => lower.model.pressDigit(key)
            }
            Row {
                width: Math.min(parent.width, 330)
                anchors.horizontalCenter: parent.horizontalCenter
                Item { width: parent.width / 3; height: 1 }
                Item {
                    width: parent.width / 3
                    height: end.implicitHeight
                    Disc { id: end; anchors.horizontalCenter: parent.horizontalCenter; glyph: "call-end"
                           label: "End"; fill: "#FF3B30"; tap: () => lower.model.hangUp() }
                }
                Item {
                    width: parent.width / 3
                    height: end.implicitHeight
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -12
                        text: { L10n.language; return L10n.tr("Hide") }
                        color: "white"
                        font.family: KivoTheme.bodyFamily
                        font.pixelSize: KivoTheme.scaled(17)
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -12
                            cursorShape: Qt.PointingHandCursor
                            onClicked: lower.model.showPanel(CallScreenModel.Controls)
                        }
                    }
                }
            }
        }
    }
    Component {
        id: grid
        ControlsGrid { model: lower.model; glass: lower.glass; onEndRoom: lower.endRoom() }
    }
}
