import QtQuick

// A plain page with the turning brand mark while the saved session loads.
Rectangle {
    objectName: "loadingScreen"
    color: palette.window
    Item {
        anchors.centerIn: parent
        width: 56
        height: 56
        Rectangle {
            anchors.centerIn: parent
            width: 40; height: 40; radius: 8
            color: "#5b5bd6"
            RotationAnimation on rotation { from: 0; to: 360; duration: 2400; loops: Animation.Infinite }
        }
    }
}
