import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n
import Kivo.Inbox

// One row of the chat list: a time row, or a message as a speech bubble (the user's own at the
// end edge, everyone else's at the start), with a tail on the last bubble of a run and the
// status line under the user's newest message. In a group, someone else's run carries the
// sender's name above its first bubble and their picture beside its last. A sideways drag over
// the list (`reveal`, 0..56) slides each message's time in from the end edge.
Item {
    id: row
    required property var model
    property real baseWidth: 300
    property bool sms: false
    property real reveal: 0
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
    readonly property bool rtl: L10n.rightToLeft
    readonly property real gapBelow: model.lastOfRun ? 8 : 2
    readonly property real nameHeight: !model.isTime && model.nameShown ? senderName.height + 2 : 0
    readonly property real slotWidth: model.avatarSlot ? 30 + 8 : 0
    // Own rows move aside for the revealed time; the others stay.
    readonly property real shift: ownSide ? reveal : 0
    readonly property real fullHeight: model.isTime ? timeLabel.height + 24
        : nameHeight + bubble.height + gapBelow + (statusLine.visible ? statusLine.height + 3 : 0)

    // A bubble that first shows hidden (a message being sent) grows into its place with its
    // bottom fixed, so the rows above move up while its flight travels.
    property real grown: 1
    Component.onCompleted: {
        if (!model.isTime && model.hidden && !KivoKit.reducedMotion) {
            grown = 0
            growIn.start()
        }
    }
    NumberAnimation { id: growIn; target: row; property: "grown"; to: 1; duration: 300; easing.type: Easing.OutCubic }

    width: ListView.view ? ListView.view.width : baseWidth
    height: fullHeight * grown
    clip: grown < 1

    Item {
        id: content
        width: row.width
        height: row.fullHeight
        y: row.height - height

        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: row.gapBelow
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
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; margin: 12; onTapped: row.timeTapped(row.model.at) }
        }

        // The sender's name over the first bubble of someone else's run in a group.
        Text {
            id: senderName
            objectName: "chatSenderName"
            visible: !row.model.isTime && row.model.nameShown
            x: row.rtl ? row.width - width - 51 : 51
            width: Math.min(implicitWidth, row.width - 51 - 8)
            text: visible ? row.model.senderName : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: KivoTheme.labelSmall.font
            color: KivoTheme.onSurfaceVariant
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // The sender's picture beside the last bubble of the run, bottoms aligned.
        PersonAvatar {
            objectName: "chatSenderFace"
            visible: !row.model.isTime && row.model.avatarShown
            size: 30
            x: row.rtl ? row.width - width : 0
            y: bubble.y + bubble.height - height
            name: visible ? row.model.senderName : ""
            username: visible ? row.model.avatarUser : ""
            version: visible ? row.model.avatarVersion : 0
        }

        Rectangle {
            id: bubble
            visible: !row.model.isTime
            objectName: "chatBubble"
            readonly property real maxWidth: Math.min(0.75 * row.baseWidth, 520)
            width: Math.min(maxWidth, body.implicitWidth + 26)
            height: body.height + 14
            y: row.nameHeight
            radius: Math.min(height / 2, 18)
            color: row.fill
            opacity: row.model.hidden ? 0 : 1
            // Own bubbles 6 px from the end edge, others 6 px after the start (and the picture's slot).
            x: row.ownSide !== row.rtl ? row.width - width - 6 - row.slotWidth - row.shift
                                       : 6 + row.slotWidth + row.shift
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
            ToolTip.visible: hover.hovered && !row.model.isTime && row.reveal <= 0
            ToolTip.delay: 600
            ToolTip.text: row.model.clock
        }

        Text {
            id: statusLine
            objectName: "chatStatus"
            visible: !row.model.isTime && row.model.lastOwn && row.model.status !== ""
            anchors.top: bubble.bottom
            anchors.topMargin: 3
            x: row.rtl ? 8 + row.shift : row.width - width - 8 - row.shift
            text: row.model.status
            textFormat: Text.PlainText
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
            Accessible.role: row.model.statusOpensSeen ? Accessible.Button : Accessible.StaticText
            Accessible.name: text
            Accessible.onPressAction: if (row.model.statusOpensSeen) row.seenTapped(row.model.messageId)
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                enabled: row.model.statusOpensSeen
                onTapped: row.seenTapped(row.model.messageId)
            }
            HoverHandler {
                enabled: row.model.statusOpensSeen
                cursorShape: Qt.PointingHandCursor
            }
        }

        // The time a sideways drag reveals: a 56 px box that slides in from beyond the end edge.
        Item {
            visible: !row.model.isTime && row.reveal > 0
            width: 56
            x: row.rtl ? row.reveal - width : row.width - row.reveal
            y: row.nameHeight
            height: row.fullHeight - row.nameHeight - row.gapBelow - (statusLine.visible ? 19 : 0)
            opacity: Math.min(1, Math.max(0, row.reveal / 56))
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: row.rtl ? 0 : parent.width - width
                text: row.model.isTime ? "" : row.model.clock
                textFormat: Text.PlainText
                font: KivoTheme.labelSmall.font
                color: KivoTheme.onSurfaceVariant
            }
        }
    }
}
