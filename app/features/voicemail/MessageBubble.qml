import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n
import Kivo.Inbox

// One row of the chat list: a time row, or a message as a speech bubble (the user's own at the
// end edge, everyone else's at the start), with a tail on the last bubble of a run and the
// status line under the user's newest message.
Item {
    id: row
    required property var model
    property real baseWidth: 300
    property bool sms: false
    signal timeTapped(real at)
    signal seenTapped(real messageId)

    // The bubble's rectangle in the window, or null while it has no size: where a sent
    // message's flight lands.
    function bubbleBox() {
        if (model.isTime || bubble.width <= 0 || bubble.height <= 0)
            return null
        const p = bubble.mapToItem(null, 0, 0)
        return Qt.rect(p.x, p.y, bubble.width, bubble.height)
    }
    readonly property alias bubbleItem: bubble

    readonly property bool ownSide: model.mine
    readonly property color fill: ownSide ? (sms ? "#34C759" : KivoTheme.primary) : KivoTheme.surfaceContainerHighest
    readonly property color ink: ownSide ? (sms ? "white" : KivoTheme.onPrimary) : KivoTheme.onSurface
    // The tail sits at the right when the side and the interface's direction say so.
    readonly property bool tailRight: ownSide !== L10n.rightToLeft

    width: ListView.view ? ListView.view.width : baseWidth
    height: model.isTime ? timeLabel.height + 24
                         : bubble.height + (model.lastOfRun ? 8 : 2) + (statusLine.visible ? statusLine.height + 3 : 0)

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: row.model.lastOfRun ? 8 : 2
        radius: 12
        visible: !row.model.isTime
        color: row.fill
        opacity: row.model.highlighted ? 0.22 : 0
        Behavior on opacity { NumberAnimation { duration: 450; easing.type: Easing.OutCubic } }
    }

    Text {
        id: timeLabel
        visible: row.model.isTime
        objectName: "chatTimeRow"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
        text: row.model.isTime ? row.model.text : ""
        textFormat: Text.PlainText
        font: KivoTheme.labelSmall.font
        color: KivoTheme.onSurfaceVariant
        TapHandler { margin: 12; onTapped: row.timeTapped(row.model.at) }
    }

    Rectangle {
        id: bubble
        visible: !row.model.isTime
        objectName: "chatBubble"
        readonly property real maxWidth: Math.min(0.75 * row.baseWidth, 520)
        width: Math.min(maxWidth, body.implicitWidth + 26)
        height: body.height + 14
        radius: Math.min(height / 2, 18)
        color: row.fill
        opacity: row.model.hidden ? 0 : 1
        x: row.ownSide !== L10n.rightToLeft ? row.width - width - 6 : 6
        Accessible.role: Accessible.StaticText
        Accessible.name: body.text

        // The tail: a small curl at the bottom corner of the run's last bubble.
        BubbleTail {
            visible: row.model.lastOfRun
            x: row.tailRight ? parent.width - 16 : -8
            y: parent.height - 16
            paint: row.fill
            atRight: row.tailRight
        }

        TextEdit {
            id: body
            objectName: "chatBubbleBody"
            x: 13
            y: 7
            width: Math.min(implicitWidth, bubble.maxWidth - 26)
            text: row.model.isTime ? "" : row.model.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font: KivoTheme.bodyLarge.font
            color: row.ink
            selectionColor: KivoTheme.highlight
            // The text's own direction, whatever the interface's.
            horizontalAlignment: row.model.rtl ? TextEdit.AlignRight : TextEdit.AlignLeft
            LayoutMirroring.enabled: false
        }

        HoverHandler { id: hover }
        ToolTip.visible: hover.hovered && !row.model.isTime
        ToolTip.delay: 600
        ToolTip.text: row.model.clock
    }

    Text {
        id: statusLine
        objectName: "chatStatus"
        visible: !row.model.isTime && row.model.lastOwn && row.model.status !== ""
        anchors.top: bubble.bottom
        anchors.topMargin: 3
        x: L10n.rightToLeft ? 8 : row.width - width - 8
        text: row.model.status
        textFormat: Text.PlainText
        font: KivoTheme.bodySmall.font
        color: KivoTheme.onSurfaceVariant
        TapHandler {
            enabled: row.model.statusOpensSeen
            onTapped: row.seenTapped(row.model.messageId)
        }
    }
}
