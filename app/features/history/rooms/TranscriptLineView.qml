import QtQuick
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// One transcript line: the speaker's face and name with the line's time, and the text with the
// search's marks; lit while it is played, faint while its voice is turned off.
Rectangle {
    id: row
    objectName: "transcriptLine"
    property var line: ({})       // see TranscriptPanelModel.lines
    property bool current: false
    property string query
    property color tint: KivoTheme.primary
    property var you: ({ name: "", username: "", version: 0 })

    implicitHeight: Math.max(28, texts.implicitHeight) + 14
    radius: 6
    color: current ? Qt.rgba(tint.r, tint.g, tint.b, 0.14) : "transparent"
    Behavior on color { ColorAnimation { duration: 220 } }
    opacity: line.muted ? 0.4 : 1
    Behavior on opacity { NumberAnimation { duration: 200 } }

    PersonAvatar {
        id: face
        anchors.left: parent.left
        anchors.leftMargin: 6
        y: 7
        size: 28
        name: row.line.you && row.you.name !== "" ? row.you.name : (row.line.name || "")
        number: row.line.you ? "" : (row.line.number || "")
        username: row.line.you ? row.you.username : ""
        version: row.line.you ? row.you.version : 0
    }
    Column {
        id: texts
        anchors.left: face.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 6
        y: 7
        spacing: 2
        Row {
            width: parent.width
            spacing: 6
            Text {
                width: Math.min(implicitWidth, parent.width - time.implicitWidth - 6)
                textFormat: Text.PlainText
                text: row.line.name || ""
                font.family: KivoTheme.bodyMedium.font.family
                font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                font.weight: Font.DemiBold
                color: row.current ? row.tint : KivoTheme.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                id: time
                anchors.baseline: parent.children[0].baseline
                textFormat: Text.PlainText
                text: row.line.time || ""
                font.family: KivoTheme.labelSmall.font.family
                font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
                color: KivoTheme.onSurfaceVariant
                LayoutMirroring.enabled: false
            }
        }
        TextEdit {
            id: body
            width: parent.width
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: false
            activeFocusOnPress: false
            wrapMode: TextEdit.Wrap
            text: row.line.text || ""
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurface
            LayoutMirroring.enabled: row.line.rtl === true
            horizontalAlignment: TextEdit.AlignLeft
        }
        SearchMarks {
            document: body.textDocument
            query: row.query
            color: row.tint
        }
    }
}
