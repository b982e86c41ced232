import QtQuick
import Kivo.Theme

// One control of the kit in the gallery: its name above, the control over the busy backdrop.
Item {
    id: root
    property string cellName
    property string title: cellName
    default property alias content: stage.data
    width: 440
    height: 220

    // The caption sits on a dark chip so that it reads over every part of the backdrop.
    Rectangle {
        x: 6
        y: 4
        width: label.implicitWidth + 8
        height: label.implicitHeight + 4
        radius: 4
        color: "#99000000"
    }
    Text {
        id: label
        textFormat: Text.PlainText
        x: 10
        y: 6
        text: root.title
        font.family: "Inter"
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: "white"
        style: Text.Outline
        styleColor: "#80000000"
    }
    Item {
        id: stage
        anchors.fill: parent
        anchors.topMargin: 28
        anchors.margins: 10
    }
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: "#60ffffff"
        border.width: 1
    }
}
