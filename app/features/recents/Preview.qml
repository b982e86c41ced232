import QtQuick
import Kivo.Recents
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The compact card that stands for a whole transcript: the summary (or the first line) in two
// lines and the counts; a tap opens the conversation.
Rectangle {
    id: card
    property var transcript
    signal opened()
    readonly property color accent: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark).fill
    readonly property bool hasSummary: facts.summary !== ""

    TranscriptViewModel { id: facts; transcript: card.transcript }

    objectName: "transcriptPreview"
    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: Qt.rgba(accent.r, accent.g, accent.b, area.pressed ? 0.14 : 0.08)
    border.width: 1
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.22)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: facts.previewText
    Keys.onSpacePressed: opened()

    Column {
        id: column
        x: card.LayoutMirroring.enabled ? 8 + 4 + chevron.width : 12
        y: 10
        width: parent.width - 12 - 8 - 4 - chevron.width
        spacing: 4
        Row {
            spacing: 6
            SvgArt {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                source: card.hasSummary ? "qrc:/qt/qml/Kivo/Widgets/icons/star-cluster.svg" : "qrc:/qt/qml/Kivo/Recents/icons/quote.svg"
                color: card.accent
            }
            KivoText {
                anchors.verticalCenter: parent.verticalCenter
                text: { L10n.language; return L10n.tr(card.hasSummary ? "SUMMARY" : "TRANSCRIPT") }
                font.family: KivoTheme.bodyFamily
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 0.6
                color: card.accent
            }
        }
        KivoText {
            objectName: "previewText"
            width: parent.width
            text: facts.previewText
            textDirection: facts.previewDirection
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 1.4
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurface
        }
        KivoText {
            objectName: "previewCounts"
            width: parent.width
            text: { L10n.language; return facts.previewCounts }
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    SvgArt {
        id: chevron
        anchors.verticalCenter: parent.verticalCenter
        x: card.LayoutMirroring.enabled ? 8 : parent.width - 8 - width
        width: 16
        height: 16
        transform: Scale { xScale: card.LayoutMirroring.enabled ? -1 : 1; origin.x: 8 }
        source: "qrc:/qt/qml/Kivo/Widgets/icons/chevron-forward.svg"
        color: KivoTheme.onSurfaceVariant
    }
    MouseArea {
        id: area
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.opened()
    }
}
