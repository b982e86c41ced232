import QtQuick
import QtQuick.Controls
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen

// A capsule of the banner's rows: a 14-point icon and a 12-point label on a stadium filled
// with its colour, or with the text colour at 12 %.
AbstractButton {
    id: capsule
    property string glyph
    property string label
    property color tint: KivoTheme.onSurface
    property color fill: "transparent"
    implicitHeight: 28
    // From the label's own width: the label is cut to the capsule's, which must not feed back.
    implicitWidth: 14 + 4 + text.implicitWidth + 20
    focusPolicy: Qt.NoFocus
    Accessible.name: { L10n.language; return L10n.tr(capsule.label) }
    background: Rectangle {
        radius: height / 2
        color: capsule.fill.a > 0 ? (capsule.down ? Qt.darker(capsule.fill, 1.15) : capsule.fill)
             : Qt.rgba(capsule.tint.r, capsule.tint.g, capsule.tint.b, capsule.down ? 0.2 : 0.12)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            CallIcon { anchors.verticalCenter: parent.verticalCenter; name: capsule.glyph; size: 14; color: capsule.tint }
            Text {
                id: text
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, capsule.width - 38)
                text: { L10n.language; return L10n.tr(capsule.label) }
                color: capsule.tint
                font.family: KivoTheme.bodyFamily
                font.pixelSize: KivoTheme.scaled(12)
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }
    }
}
