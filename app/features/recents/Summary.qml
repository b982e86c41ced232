import QtQuick
import Kivo.Recents
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The summary card of a transcript: "SUMMARY", the summary in its own direction, and the action
// items; an item with a time plays from there when a seek action is given.
Rectangle {
    id: card
    property var transcript
    property bool lighter: false
    // A function taking milliseconds, or null.
    property var seekTo: null
    readonly property color accent: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark).fill

    TranscriptViewModel { id: facts; transcript: card.transcript }

    objectName: "transcriptSummary"
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Qt.rgba(accent.r, accent.g, accent.b, lighter ? 0.08 : 0.10)
    border.width: 1
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.25)

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        Row {
            spacing: 6
            SvgArt {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: "qrc:/qt/qml/Kivo/Widgets/icons/star-cluster.svg"
                color: card.accent
            }
            KivoText {
                anchors.verticalCenter: parent.verticalCenter
                text: { L10n.language; return L10n.tr("SUMMARY") }
                font.family: KivoTheme.bodyFamily
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 0.6
                color: card.accent
            }
        }
        Item { width: 1; height: 8 }
        KivoText {
            objectName: "summaryText"
            width: parent.width
            text: facts.summary
            textDirection: facts.summaryDirection
            wrapMode: Text.Wrap
            lineHeight: 1.45
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurface
        }
        Item { visible: facts.actions.length > 0; width: 1; height: 12 }
        Repeater {
            model: facts.actions
            delegate: Item {
                id: action
                required property var modelData
                readonly property bool seeks: modelData.at >= 0 && typeof card.seekTo === "function"
                width: column.width
                height: itemRow.implicitHeight + 6
                LayoutMirroring.enabled: modelData.direction === Qt.RightToLeft
                LayoutMirroring.childrenInherit: true

                Row {
                    id: itemRow
                    y: 3
                    width: parent.width
                    spacing: 8
                    SvgArt {
                        y: 2
                        width: 16
                        height: 16
                        source: "qrc:/qt/qml/Kivo/Recents/icons/check-circle.svg"
                        color: KivoTheme.onSurfaceVariant
                    }
                    KivoText {
                        width: parent.width - 24 - (timeTag.visible ? timeTag.width + 8 : 0)
                        text: (action.modelData.who !== "" ? action.modelData.who + "  " : "") + action.modelData.what
                        textDirection: action.modelData.direction
                        // Beside its mark, on the side the item's own direction starts.
                        horizontalAlignment: action.modelData.direction === Qt.RightToLeft ? Text.AlignRight : Text.AlignLeft
                        wrapMode: Text.Wrap
                        font: KivoTheme.bodyMedium.font
                        color: KivoTheme.onSurface
                    }
                    Rectangle {
                        id: timeTag
                        visible: action.seeks
                        width: tagRow.implicitWidth + 12
                        height: 20
                        radius: 10
                        color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.15)
                        Row {
                            id: tagRow
                            anchors.centerIn: parent
                            spacing: 3
                            LayoutMirroring.enabled: false
                            SvgArt {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 9
                                height: 9
                                source: "qrc:/qt/qml/Kivo/Recents/icons/play.svg"
                                color: card.accent
                            }
                            KivoText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: action.modelData.atText
                                textDirection: Qt.LeftToRight
                                font: KivoTheme.labelSmall.font
                                color: card.accent
                            }
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: action.seeks
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.seekTo(action.modelData.at)
                }
            }
        }
    }
}
