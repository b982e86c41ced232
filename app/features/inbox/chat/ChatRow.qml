import QtQuick
import Kivo.Inbox
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// One conversation of the chat list: the unread dot, the picture, the title with the time of
// the last message, and under it the draft or the last message. Swiping it toward the end edge
// marks the conversation read.
SwipeActions {
    id: row
    required property var entry
    required property bool last
    signal picked()
    signal markRead()

    readonly property var tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)

    objectName: "chatRow-" + entry.id
    rowId: entry.id
    height: 76
    leading: entry.unread > 0 ? [{ label: L10n.tr("Read"), icon: "chat-read", color: tint.fill, onTap: () => row.markRead() }] : []
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: entry.title
    Keys.onReturnPressed: row.picked()
    Keys.onSpacePressed: row.picked()

    SwipeHairline {
        width: row.width
        height: row.height
        show: !row.last
        nextRowId: row.entry.nextId
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: row.entry.selected ? Qt.alpha(KivoTheme.palette.text, 0.08)
                 : hover.hovered ? Qt.alpha(KivoTheme.palette.text, 0.04) : "transparent"
            Behavior on color { ColorAnimation { duration: 200 } }
        }
        HoverHandler { id: hover }
        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.picked() }

        Item {
            id: lead
            anchors.left: parent.left
            width: 20
            height: parent.height
            Rectangle {
                objectName: "unreadDot"
                visible: row.entry.unread > 0
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                color: row.entry.sms ? "#34C759" : row.tint.fill
            }
        }
        PersonAvatar {
            id: avatar
            anchors.left: lead.right
            anchors.verticalCenter: parent.verticalCenter
            size: 48
            name: row.entry.title
            colorKey: row.entry.avatarColorKey
            username: row.entry.avatarUser
            version: row.entry.avatarVersion
            presence: row.entry.presence
        }
        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                width: parent.width
                spacing: 6
                Text {
                    objectName: "chatRowTitle"
                    width: parent.width - when.width - chevron.width - 2 * parent.spacing
                    text: row.entry.title
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.family: KivoTheme.bodyFamily
                    font.pixelSize: KivoTheme.scaled(16)
                    font.weight: Font.DemiBold
                    color: KivoTheme.palette.text
                    horizontalAlignment: Text.AlignLeft
                }
                KivoText {
                    id: when
                    anchors.verticalCenter: parent.verticalCenter
                    width: row.entry.when === "" ? 0 : Math.min(implicitWidth, 110)
                    visible: row.entry.when !== ""
                    text: row.entry.when
                    elide: Text.ElideRight
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.palette.secondaryText
                }
                KivoIcon {
                    id: chevron
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron-forward"
                    size: 14
                    color: KivoTheme.palette.secondaryText
                    // Points onward: to the left in right-to-left text.
                    transform: Scale { xScale: row.LayoutMirroring.enabled ? -1 : 1; origin.x: 7 }
                }
            }
            // The draft: the red word, then the text on the rest of the line.
            Row {
                visible: row.entry.hasDraft
                width: parent.width
                spacing: 4
                KivoText {
                    id: draftWord
                    objectName: "chatRowDraftWord"
                    text: "Draft:"
                    font.family: KivoTheme.bodySmall.font.family
                    font.pixelSize: KivoTheme.bodySmall.font.pixelSize
                    font.weight: Font.DemiBold
                    color: "#FF3B30"
                }
                Text {
                    objectName: "chatRowDraft"
                    width: parent.width - draftWord.width - parent.spacing
                    text: row.entry.draft
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.palette.secondaryText
                    horizontalAlignment: Text.AlignLeft
                }
            }
            Text {
                objectName: "chatRowPreview"
                visible: !row.entry.hasDraft
                width: parent.width
                text: row.entry.preview
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: KivoTheme.bodySmall.font
                color: KivoTheme.palette.secondaryText
                horizontalAlignment: Text.AlignLeft
            }
        }
    }
}
