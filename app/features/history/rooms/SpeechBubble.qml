import QtQuick
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// One transcript line as a speech bubble: the user's own at the end side, others at the start
// behind their face and name (on the first line of a run); lit while played, outlined on the
// search's focused match, faint while the voice is turned off. A tap plays from its start.
Item {
    id: row
    property var line: ({})        // see ConversationModel.bubbles
    property bool current: false
    property bool focusedMatch: false
    property string query
    property color tint: KivoTheme.primary
    property real maxWidth: 400
    signal tapped()

    readonly property bool own: line.you === true
    readonly property bool first: line.first === true
    height: (first ? 12 : 3) + (first && !own ? name.height + 2 : 0) + bubble.height
    opacity: line.muted ? 0.4 : 1
    Behavior on opacity { NumberAnimation { duration: 200 } }

    PersonAvatar {
        visible: !row.own && row.first
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        size: 28
        name: row.line.name || ""
        number: row.line.number || ""
    }
    Text {
        id: name
        visible: !row.own && row.first
        anchors.left: parent.left
        anchors.leftMargin: 34 + 4
        y: 12
        width: Math.min(implicitWidth, row.width - 40)
        textFormat: Text.PlainText
        text: row.line.name || ""
        font.family: KivoTheme.labelSmall.font.family
        font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
        font.weight: Font.DemiBold
        color: KivoTheme.onSurfaceVariant
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Rectangle {
        id: bubble
        objectName: "bubble"
        anchors.bottom: parent.bottom
        anchors.left: row.own ? undefined : parent.left
        anchors.leftMargin: row.own ? 0 : 34
        anchors.right: row.own ? parent.right : undefined
        anchors.rightMargin: row.own ? 4 : 0
        readonly property real room: Math.min(row.maxWidth, row.width - 38)
        width: Math.max(body.width, time.implicitWidth) + 28
        height: body.height + time.height + 2 + 20
        radius: 18
        color: row.own ? Qt.rgba(row.tint.r, row.tint.g, row.tint.b, row.current ? 0.32 : 0.16)
                       : (row.current ? Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.14) : KivoTheme.palette.groupedCell)
        border.width: row.focusedMatch ? 2 : 1
        border.color: row.focusedMatch ? row.tint
                    : row.current ? Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.6) : "transparent"
        Behavior on color { ColorAnimation { duration: 220 } }
        Behavior on border.color { ColorAnimation { duration: 220 } }

        TextEdit {
            id: body
            x: 14
            y: 10
            // The bubble hugs a short line: the width it needs, not the room it may take.
            width: Math.min(bubble.room - 28, probe.advanceWidth + 2)
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: false
            activeFocusOnPress: false
            // Takes no press: a click on the words plays from the line like one on the bubble
            // around them (a read-only TextEdit still accepts the press and keeps it).
            enabled: false
            wrapMode: TextEdit.Wrap
            text: row.line.text || ""
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurface
            LayoutMirroring.enabled: row.line.rtl === true
            horizontalAlignment: TextEdit.AlignLeft
        }
        TextMetrics {
            id: probe
            font: body.font
            text: row.line.text || ""
        }
        SearchMarks {
            document: body.textDocument
            query: row.query
            color: row.tint
        }
        Text {
            id: time
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.top: body.bottom
            anchors.topMargin: 2
            textFormat: Text.PlainText
            text: row.line.time || ""
            font.family: KivoTheme.labelSmall.font.family
            font.pixelSize: KivoTheme.scaled(10)
            color: row.current ? row.tint : KivoTheme.onSurfaceVariant
            LayoutMirroring.enabled: false
        }
        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.tapped() }
    }
}
