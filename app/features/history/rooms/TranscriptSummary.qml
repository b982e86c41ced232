import QtQuick
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The "SUMMARY" card of a transcript with its action items; an item with a time plays from
// there when the host gives `seekable` (the conversation page does).
Rectangle {
    id: card
    property string summary
    property bool rtl: false
    property var actions: []      // [{who, what, time, at, rtl}]
    property bool lighter: false
    property bool seekable: false
    signal seek(real ms)

    readonly property color tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark).fill
    radius: 12
    color: Qt.rgba(tint.r, tint.g, tint.b, lighter ? 0.08 : 0.10)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.25)
    implicitHeight: column.height + 24

    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8
        Row {
            spacing: 6
            SvgArt {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                source: "qrc:/qt/qml/Kivo/History/icons/sparkles.svg"
                color: card.tint
            }
            KivoText {
                anchors.verticalCenter: parent.verticalCenter
                text: "SUMMARY"
                font.family: KivoTheme.labelSmall.font.family
                font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
                font.weight: Font.Bold
                font.letterSpacing: 0.6
                color: card.tint
            }
        }
        Text {
            objectName: "summaryText"
            width: parent.width
            textFormat: Text.PlainText
            text: card.summary
            wrapMode: Text.Wrap
            lineHeight: 1.45
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurface
            LayoutMirroring.enabled: card.rtl
            horizontalAlignment: Text.AlignLeft
        }
        Repeater {
            model: card.actions
            Item {
                id: item
                required property var modelData
                readonly property bool timed: card.seekable && modelData.at >= 0
                width: column.width
                height: itemText.implicitHeight + 6
                LayoutMirroring.enabled: modelData.rtl
                LayoutMirroring.childrenInherit: true
                SvgArt {
                    id: mark
                    anchors.left: parent.left
                    y: 5
                    width: 16
                    height: 16
                    source: "qrc:/qt/qml/Kivo/History/icons/check-circle.svg"
                    color: KivoTheme.onSurfaceVariant
                }
                TextEdit {
                    id: itemText
                    objectName: "actionText"
                    anchors.left: mark.right
                    anchors.leftMargin: 8
                    anchors.right: tag.visible ? tag.left : parent.right
                    anchors.rightMargin: tag.visible ? 8 : 0
                    y: 3
                    // Who is set apart by two spaces, in semi-bold; plain text keeps the server's
                    // words as they are.
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: false
                    activeFocusOnPress: false
                    // Takes no press: a click on the words seeks like one on the row around them
                    // (a read-only TextEdit still accepts the press and keeps it).
                    enabled: false
                    text: item.modelData.who === "" ? item.modelData.what : item.modelData.who + "  " + item.modelData.what
                    wrapMode: TextEdit.Wrap
                    horizontalAlignment: TextEdit.AlignLeft
                    font: KivoTheme.bodyMedium.font
                    color: KivoTheme.onSurface
                }
                LeadMark {
                    document: itemText.textDocument
                    query: item.modelData.who
                    color: KivoTheme.onSurface
                }
                Rectangle {
                    id: tag
                    visible: item.timed
                    anchors.right: parent.right
                    y: 4
                    width: tagRow.implicitWidth + 12
                    height: 20
                    radius: 10
                    color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.15)
                    Row {
                        id: tagRow
                        anchors.centerIn: parent
                        spacing: 3
                        LayoutMirroring.enabled: false
                        SvgArt {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 9
                            height: 9
                            source: "qrc:/qt/qml/Kivo/History/icons/story-play.svg"
                            color: card.tint
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: item.modelData.time
                            font.family: KivoTheme.labelSmall.font.family
                            font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
                            color: card.tint
                        }
                    }
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    enabled: item.timed
                    onTapped: card.seek(item.modelData.at)
                }
            }
        }
    }
}
