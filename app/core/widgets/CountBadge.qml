import QtQuick
import Qt5Compat.GraphicalEffects
import Kivo.Theme
import Kivo.L10n

// A count on an orange capsule, as the navigation bar's tabs draw theirs; `text` is the count
// as it reads (SegmentedModel gives it in the language's digits). Hidden while empty.
Item {
    id: badge
    objectName: "countBadge"
    property string text: ""
    visible: text !== ""
    implicitWidth: Math.max(17, label.implicitWidth + 9)
    implicitHeight: 17
    width: implicitWidth
    height: implicitHeight

    RectangularGlow {
        y: 1.5
        width: parent.width
        height: parent.height
        glowRadius: 2
        spread: 0
        color: "#40000000"
        cornerRadius: 8.5 + glowRadius
    }
    Rectangle {
        anchors.fill: parent
        radius: 8.5
        color: "#FF9F0A"
    }
    // Centred on its figures' ink: Persian digits sit high in their line box.
    Text {
        id: label
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.baseline: parent.verticalCenter
        anchors.baselineOffset: -(ink.tightBoundingRect.y + ink.tightBoundingRect.height / 2)
        text: badge.text
        textFormat: Text.PlainText
        color: "#1A1C4A"
        font.family: /[\u06F0-\u06F9]/.test(text) ? L10n.digitFontFamily : KivoTheme.bodyFamily
        font.pixelSize: KivoTheme.scaled(11)
        font.weight: Font.Bold
        Accessible.ignored: true
    }
    TextMetrics {
        id: ink
        font: label.font
        text: label.text
    }
}
