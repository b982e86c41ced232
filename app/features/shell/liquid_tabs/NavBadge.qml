import QtQuick
import Qt5Compat.GraphicalEffects
import Kivo.Theme
import Kivo.L10n
import Kivo.LiquidTabs

// The orange count badge of a tab ("99+" from 100 on). It pops in whenever it is made, and the
// tab bars make it anew for every new count.
Item {
    id: badge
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
    KivoText {
        id: label
        anchors.centerIn: parent
        text: NavRules.badgeText(badge.count)
        color: "#1A1C4A"
        font: KivoTheme.type(700, color, 11, 1.0).font
        lineHeight: 1.0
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
