import QtQuick
import Kivo.Theme
import Kivo.Inbox

// A sent message's text flying from the composer into its new bubble, in the window's overlay
// above everything; it takes no input. `done` runs when it lands, and the item then goes.
//
//   flight.createObject(Overlay.overlay, { text, from, to, leftToRight, fillColor, toColor, done })
Item {
    id: flight
    property string text
    property rect from
    property rect to
    // The bubble's side: the end edge of the interface.
    property bool leftToRight: true
    // The message's own direction, as its bubble aligns it.
    property bool textRtl: false
    property color fromColor: KivoTheme.onSurface
    property color toColor
    property color fillColor
    property var done: null

    objectName: "chatSendFlight"
    anchors.fill: parent
    enabled: false

    SendFlightPath {
        id: path
        from: flight.from
        to: flight.to
        leftToRight: flight.leftToRight
    }
    NumberAnimation {
        target: path
        property: "progress"
        from: 0
        to: 1
        duration: path.duration
        running: true
        onFinished: {
            if (typeof flight.done === "function")
                flight.done();
            flight.destroy();
        }
    }

    Item {
        x: path.rect.x
        y: path.rect.y
        width: path.rect.width
        height: path.rect.height
        transform: Scale { origin.x: path.originX; origin.y: path.originY; xScale: path.scale; yScale: path.scale }

        Rectangle {
            anchors.fill: parent
            radius: Math.min(height / 2, 18)
            color: flight.fillColor
            opacity: path.fill
        }
        BubbleTail {
            visible: path.tail
            x: flight.leftToRight ? parent.width - 16 : -8
            y: parent.height - 16
            paint: flight.fillColor
            atRight: flight.leftToRight
            opacity: path.fill
        }
        Text {
            x: 13
            y: 7
            width: path.textWidth
            text: flight.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: KivoTheme.bodyLarge.font
            horizontalAlignment: flight.textRtl ? Text.AlignRight : Text.AlignLeft
            LayoutMirroring.enabled: false
            color: Qt.rgba(flight.fromColor.r + (flight.toColor.r - flight.fromColor.r) * path.fill,
                           flight.fromColor.g + (flight.toColor.g - flight.fromColor.g) * path.fill,
                           flight.fromColor.b + (flight.toColor.b - flight.fromColor.b) * path.fill, 1)
        }
    }
}
