import QtQuick
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme

// A red count on the end of a settings row: a circle for one digit, a stadium for more.
Item {
    id: badge
    property int count: 0
    implicitWidth: 8 + pill.width
    implicitHeight: 15
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        id: pill
        objectName: "pill"
        x: badge.LayoutMirroring.enabled ? 0 : 8
        height: 15
        width: Math.max(15, number.implicitWidth + 2 * 3.75)
        radius: height / 2
        color: "#ff453a"
        Text {
            id: number
            anchors.centerIn: parent
            text: { L10n.language; L10n.digits; return L10n.tr(String(badge.count)) }
            textFormat: Text.PlainText
            color: "white"
            font.family: "Inter"
            font.pixelSize: KivoTheme.scaled(9)
            font.weight: Font.DemiBold
            lineHeight: 1
        }
    }
}
