import QtQuick
import Kivo.Calls
import Kivo.L10n
import Kivo.Theme

// The small coloured pill naming which of the user's numbers or lines a call concerns.
// `tag` is {label, colorIndex, number}.
Rectangle {
    id: badge
    required property var tag
    readonly property color tint: LineTags.color(tag.colorIndex, KivoTheme.dark)
    readonly property string shown: { L10n.language; return L10n.localDigits(tag.label) }

    implicitWidth: Math.min(label.implicitWidth + 12, 160)
    implicitHeight: 18
    radius: 6
    color: Qt.rgba(tint.r, tint.g, tint.b, KivoTheme.dark ? 0.2 : 0.13)
    LayoutMirroring.enabled: false
    Accessible.role: Accessible.StaticText
    Accessible.name: tag.number

    Text {
        id: label
        textFormat: Text.PlainText
        // Centred on its letters' middle, not on the font's line box: the Persian UI font has a
        // tall line box that would lift Latin labels; Persian digits move down a little more.
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.baseline: parent.verticalCenter
        anchors.baselineOffset: metrics.xHeight * 0.72 + LineTags.baselineShift(badge.shown, 11)
        width: Math.min(implicitWidth, badge.width - 12)
        text: badge.shown
        elide: Text.ElideRight
        color: badge.tint
        font.family: badge.shown !== badge.tag.label ? L10n.digitFontFamily : KivoTheme.bodyFamily
        font.pixelSize: KivoTheme.scaled(11)
        font.weight: Font.DemiBold
        Accessible.ignored: true
    }
    FontMetrics {
        id: metrics
        font: label.font
    }
}
