import QtQuick

// Texts that fit: one with room, one elided, one wrapped in a box of its own height, and one in
// a clipping box. None of them is a fault.
Item {
    Rectangle {
        anchors.fill: parent
        color: "#336699"
    }
    Column {
        x: 20
        y: 20
        spacing: 8
        Text { text: "Fits" }
        Text { width: 60; elide: Text.ElideRight; text: "A text far wider than its box" }
        Text { width: 80; wrapMode: Text.Wrap; text: "Wraps onto as many lines as it needs" }
        Item {
            width: 60
            height: 20
            clip: true
            Text { text: "Cut off on purpose by its box" }
        }
    }
}
