import QtQuick
import Kivo.Widgets

// A rounded band of the column above the caller: liquid glass, or white at 12 %. A band that
// comes (`present`) or goes while `animated` grows or shrinks: its rounded ground follows the
// height it has reached, and its content, laid out at full size, fades in or out within it.
Item {
    id: band
    property bool glass: false
    property bool present: true
    property bool animated: false
    default property alias content: body.data
    implicitHeight: body.childrenRect.height + 20

    // How far in the band is, 0 to 1; a band made while animated starts out.
    property real amount: 0
    Component.onCompleted: amount = Qt.binding(() => band.present ? 1 : 0)
    Behavior on amount { enabled: band.animated; NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
    height: implicitHeight * amount
    visible: amount > 0

    LiquidPanel {
        anchors.fill: parent
        // The call screen is dark and draws its own background: the lens only fills.
        backdrop: null
        dark: true
        radius: Math.min(26, height / 2)
        visible: band.glass
    }
    Rectangle {
        anchors.fill: parent
        radius: Math.min(26, height / 2)
        visible: !band.glass
        color: Qt.rgba(1, 1, 1, 0.12)
    }
    Item {
        anchors.fill: parent
        clip: band.amount < 1
        opacity: band.amount * band.amount
        Item {
            id: body
            x: 12
            y: 10
            width: parent.width - 24
            height: band.implicitHeight - 20
        }
    }
}
