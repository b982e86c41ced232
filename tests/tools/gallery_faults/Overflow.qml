import QtQuick

// A label given less room than its text needs, with nothing to elide or clip it.
Item {
    Rectangle {
        anchors.fill: parent
        color: "#336699"
    }
    Text {
        objectName: "tooNarrow"
        x: 20
        y: 20
        width: 60
        text: "A text far wider than its box"
    }
}
