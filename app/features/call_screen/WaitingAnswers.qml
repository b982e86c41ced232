import QtQuick
import Kivo.CallScreen

// The answers to a second call ringing in: one 72-point disc per answer in a 104-point slot,
// in a wrapping row spread evenly.
Flow {
    id: flow
    required property CallScreenModel model
    property bool glass: false
    readonly property var answers: model.waiting.answers ?? []
    readonly property int perRow: Math.max(1, Math.floor((width + 12) / (104 + 12)))
    readonly property int inRow: Math.min(perRow, answers.length)
    spacing: 12
    leftPadding: Math.max(0, (width - inRow * 104 - (inRow - 1) * 12) / 2)

    Repeater {
        model: flow.answers
        Item {
            required property var modelData
            required property int index
            width: 104
            height: disc.implicitHeight
            Disc {
                id: disc
                anchors.horizontalCenter: parent.horizontalCenter
                diameter: 72
                glass: flow.glass && !parent.modelData.hasColor
                glyph: parent.modelData.icon
                label: parent.modelData.label
                fill: parent.modelData.hasColor ? parent.modelData.color : "transparent"
                tap: () => flow.model.answerWaiting(parent.index)
            }
        }
    }
}
