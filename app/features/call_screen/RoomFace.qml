import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n
import Kivo.CallScreen

// One person of the room: the picture in a ring that glows green while they talk, a muted
// mark, the name underneath. Clicks reach it only for the room's host.
Item {
    id: face
    property real size: 76
    property string name
    property string faceName: name
    property string number
    property bool talking: false
    property bool muted: false
    property bool clickable: false
    signal clicked()

    width: size + 24
    height: size + 8 + 4 + nameText.implicitHeight

    Rectangle {
        id: ring
        width: face.size + 8
        height: width
        radius: width / 2
        anchors.horizontalCenter: parent.horizontalCenter
        color: "transparent"
        border.width: 3
        border.color: face.talking ? "#34C759" : "transparent"
        Behavior on border.color { ColorAnimation { duration: 180 } }
        Rectangle {
            anchors.centerIn: parent
            width: parent.width + 18
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 9
            border.color: Qt.rgba(0.204, 0.78, 0.349, 0.45 * 0.5)
            opacity: face.talking ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
        }
        PersonAvatar {
            anchors.centerIn: parent
            size: face.size
            name: face.faceName
            number: face.number
            icon: face.number === "" ? "person" : ""
        }
        Rectangle {
            visible: face.muted
            width: 24
            height: 24
            radius: 12
            x: L10n.rightToLeft ? 0 : parent.width - width
            y: parent.height - height
            color: Qt.rgba(0, 0, 0, 0.75)
            border.color: Qt.rgba(1, 1, 1, 0.35)
            border.width: 1
            CallIcon { anchors.centerIn: parent; name: "mic-off"; size: 13 }
        }
    }
    KivoText {
        font.family: KivoTheme.bodyFamily
        id: nameText
        anchors.top: ring.bottom
        anchors.topMargin: 4
        anchors.horizontalCenter: parent.horizontalCenter
        width: face.size + 24
        horizontalAlignment: Text.AlignHCenter
        text: face.name
        color: "white"
        font.pixelSize: KivoTheme.scaled(13)
        font.weight: Font.Medium
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    MouseArea {
        anchors.fill: parent
        enabled: face.clickable
        cursorShape: Qt.PointingHandCursor
        onClicked: face.clicked()
    }
}
