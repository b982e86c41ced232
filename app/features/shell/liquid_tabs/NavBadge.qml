import QtQuick
import Qt5Compat.GraphicalEffects
import Kivo.Theme
import Kivo.L10n
import Kivo.LiquidTabs

// The orange count badge of a tab ("99+" from 100 on). It pops in when it is made and again
// whenever its own count changes; the tab bars keep it while its tab's count stays.
Item {
    id: badge
    objectName: "navBadge"
    property int count: 0
    visible: count > 0
    implicitWidth: Math.max(17, label.implicitWidth + 9)
    implicitHeight: 17
    width: implicitWidth
    height: implicitHeight

    RectangularGlow {
        x: 0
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
    // Centred on its figures' ink, not on the font's line box: Persian digits sit high in
    // theirs, and so would the count.
    Text {
        id: label
        readonly property string latin: NavRules.badgeText(badge.count)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.baseline: parent.verticalCenter
        anchors.baselineOffset: -(ink.tightBoundingRect.y + ink.tightBoundingRect.height / 2)
        text: L10n.localDigits(latin)
        textFormat: Text.PlainText
        color: "#1A1C4A"
        font.family: text !== latin ? L10n.digitFontFamily : KivoTheme.bodyFamily
        font.pixelSize: KivoTheme.scaled(11)
        font.weight: Font.Bold
        Accessible.ignored: true
    }
    TextMetrics {
        id: ink
        font: label.font
        text: label.text
    }

    scale: 0.4
    NumberAnimation {
        id: pop
        target: badge
        property: "scale"
        from: 0.4
        to: 1
        duration: 550
        easing.type: Easing.OutElastic
        easing.amplitude: 1
        easing.period: 0.4
    }
    onCountChanged: pop.restart()
    Component.onCompleted: pop.start()
}
