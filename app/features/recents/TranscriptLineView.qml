import QtQuick
import Kivo.Recents
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// One line of a transcript: who said it and when, and the line in its own direction with the
// search's matches marked; tinted while it plays, faded while its voice is not heard.
Item {
    id: row
    // {speaker, start (ms), end (ms), text}
    property var line
    // {name, number, you}
    property var voice
    property bool current: false
    property bool dim: false
    // The search, trimmed and in lower case; "" when not searching.
    property string query: ""
    readonly property color accent: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark).fill
    readonly property string name: { L10n.language; return voice && voice.you ? L10n.tr("You") : L10n.localDigits(voice ? voice.name : "") }

    TranscriptViewModel { id: rules }

    objectName: "transcriptLine"
    implicitHeight: column.implicitHeight + 14
    opacity: dim ? 0.4 : 1
    Behavior on opacity { NumberAnimation { duration: 200 } }

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: row.current ? Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.14)
             : press.pressed ? Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.05) : "transparent"
        Behavior on color { ColorAnimation { duration: 220 } }
    }
    MouseArea { id: press; anchors.fill: parent }
    PersonAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 6
        y: 7
        size: 28
        name: row.voice && row.voice.you ? L10n.tr("You") : (row.voice ? row.voice.name : "")
        icon: row.voice && row.voice.you ? "person" : ""
        number: row.voice ? row.voice.number : ""
    }
    Column {
        id: column
        anchors.left: avatar.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 6
        y: 7
        spacing: 2
        Row {
            width: parent.width
            spacing: 6
            KivoText {
                id: who
                width: Math.min(implicitWidth, parent.width - when.width - 6)
                text: row.name
                font.family: KivoTheme.bodyFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: row.current ? row.accent : KivoTheme.onSurface
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            KivoText {
                id: when
                anchors.verticalCenter: who.verticalCenter
                text: rules.time(row.line ? row.line.start : 0)
                textDirection: Qt.LeftToRight
                font: KivoTheme.labelSmall.font
                color: KivoTheme.onSurfaceVariant
            }
        }
        TextEdit {
            id: said
            objectName: "lineText"
            width: parent.width
            readOnly: true
            selectByMouse: false
            activeFocusOnPress: false
            textFormat: TextEdit.PlainText
            LayoutMirroring.enabled: false
            wrapMode: TextEdit.Wrap
            text: row.line ? row.line.text : ""
            horizontalAlignment: rules.direction(text) === Qt.RightToLeft ? TextEdit.AlignRight : TextEdit.AlignLeft
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurface
        }
        SearchMarks {
            document: said.textDocument
            query: row.query
            color: Qt.rgba(row.accent.r, row.accent.g, row.accent.b, 0.30)
        }
    }
}
