import QtQuick

// Something busy to look through: stripes, rings, a grid and large text, so that bending
// and blurring of the glass show.
Item {
    id: root
    clip: true
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#ff5f6d" }
            GradientStop { position: 0.35; color: "#ffc371" }
            GradientStop { position: 0.7; color: "#47c9ff" }
            GradientStop { position: 1; color: "#7a5cff" }
        }
    }
    Repeater {
        model: Math.ceil((root.width + root.height) / 36)
        Rectangle {
            required property int index
            x: index * 36 - root.height
            y: -20
            width: 12
            height: root.height * 1.6
            rotation: 30
            transformOrigin: Item.TopLeft
            color: index % 3 === 0 ? "#1d1d3a" : index % 3 === 1 ? "#ffffff" : "#0a7a55"
            opacity: 0.55
        }
    }
    Repeater {
        model: Math.ceil(root.width / 24)
        Rectangle {
            required property int index
            x: index * 24
            width: 1
            height: root.height
            color: "#40000000"
        }
    }
    Repeater {
        model: 12
        Rectangle {
            required property int index
            x: (index * 157) % Math.max(1, root.width - 120)
            y: (index * 263) % Math.max(1, root.height - 120)
            width: 120
            height: 120
            radius: 60
            color: "transparent"
            border.width: 10
            border.color: index % 2 ? "#ffe600" : "#00e0a0"
        }
    }
    Text {
        textFormat: Text.PlainText
        x: 20
        y: root.height * 0.3
        text: "Kivo glass · کیوو"
        font.pixelSize: 140
        font.weight: Font.Black
        color: "#202040"
        opacity: 0.8
    }
}
