import QtQuick
import Kivo.Widgets

// A rounded band of the column above the caller: liquid glass, or white at 12 %.
Item {
    id: band
    property bool glass: false
    default property alias content: body.data
    implicitHeight: body.childrenRect.height + 20

    LiquidPanel {
        anchors.fill: parent
        radius: 26
        visible: band.glass
    }
    Rectangle {
        anchors.fill: parent
        radius: 26
        visible: !band.glass
        color: Qt.rgba(1, 1, 1, 0.12)
    }
    Item {
        id: body
        anchors.fill: parent
        anchors.margins: 10
        anchors.leftMargin: 12
        anchors.rightMargin: 12
    }
}
