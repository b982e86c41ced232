import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n
import Kivo.CallScreen

// The caller block of a conference call: the people's faces in a centred wrapping row, the
// room's name, and the status row with a red dot while the room records.
Column {
    id: block
    required property CallScreenModel model
    property bool compact: false
    property bool glass: false
    signal personClicked(var person)

    readonly property real faceSize: compact || model.roomPeople.length > 4 ? 60 : 76
    spacing: 0

    Flow {
        id: faces
        width: Math.min(block.width, implicitWidthFor(block.model.roomPeople.length))
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        function implicitWidthFor(n) { return n * (block.faceSize + 24) + Math.max(0, n - 1) * 8 }
        Repeater {
            model: block.model.roomPeople
            RoomFace {
                required property var modelData
                size: block.faceSize
                name: modelData.name
                faceName: modelData.faceName
                number: modelData.number
                talking: modelData.talking
                muted: modelData.muted
                clickable: block.model.opensPerson
                onClicked: block.personClicked(modelData)
            }
        }
    }
    Item { width: 1; height: block.compact ? 12 : 16 }
    KivoText {
        font.family: KivoTheme.headingFamily
        width: block.width
        horizontalAlignment: Text.AlignHCenter
        text: block.model.roomName
        color: "white"
        font.pixelSize: KivoTheme.scaled(block.compact ? 24 : 28)
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Item { width: 1; height: 4 }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        Rectangle {
            id: dot
            visible: block.model.roomRecording
            width: 8
            height: 8
            radius: 4
            anchors.verticalCenter: parent.verticalCenter
            color: "#FF3B30"
            SequentialAnimation on opacity {
                running: dot.visible && !KivoKit.reducedMotion
                loops: Animation.Infinite
                NumberAnimation { from: 0.35; to: 1; duration: 900 }
                NumberAnimation { from: 1; to: 0.35; duration: 900 }
            }
        }
        StatusRow { model: block.model }
    }
}
