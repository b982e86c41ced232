import QtQuick

// Stands in until its screen is built.
Rectangle {
    objectName: "incomingBanner"
    color: palette.window
    Text {
        anchors.centerIn: parent
        text: "Kivo"
        color: palette.windowText
        font.pixelSize: 28
    }
}
