import QtQuick
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// A finished transcript in one card: its summary (or first line) and its counts; a tap opens
// the conversation.
Rectangle {
    id: card
    objectName: "transcriptPreview"
    property string text
    property bool rtl: false
    property string counts
    property bool hasSummary: false
    signal opened()

    readonly property color tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark).fill
    radius: 12
    color: Qt.rgba(tint.r, tint.g, tint.b, hover.hovered ? 0.12 : 0.08)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.22)
    implicitHeight: column.height + 20
    Accessible.role: Accessible.Button
    Accessible.name: L10n.tr(hasSummary ? "SUMMARY" : "TRANSCRIPT")

    Column {
        id: column
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.right: chevron.left
        anchors.rightMargin: 4
        y: 10
        spacing: 4
        Row {
            spacing: 6
            SvgArt {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: "qrc:/qt/qml/Kivo/History/icons/" + (card.hasSummary ? "sparkles" : "quote") + ".svg"
                color: card.tint
            }
            KivoText {
                anchors.verticalCenter: parent.verticalCenter
                text: card.hasSummary ? "SUMMARY" : "TRANSCRIPT"
                font.family: KivoTheme.labelSmall.font.family
                font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
                font.weight: Font.Bold
                font.letterSpacing: 0.6
                color: card.tint
            }
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: card.text
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 1.4
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurface
            LayoutMirroring.enabled: card.rtl
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: card.counts
            horizontalAlignment: Text.AlignLeft
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
            elide: Text.ElideRight
        }
    }
    KivoIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron-forward"
        size: 16
        color: KivoTheme.onSurfaceVariant
        transform: Scale { origin.x: 8; xScale: card.LayoutMirroring.enabled ? -1 : 1 }
    }
    HoverHandler { id: hover }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: card.opened() }
}
