import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.Calls
import Kivo.L10n

// One entry of the Calls list: a call, a group of repeated calls or a conference room, with
// its avatar, title, subtitle line, time and call-back button. A call's row swipes to "Message"
// at its start and "Copy" at its end.
SwipeActions {
    id: row
    required property int index
    required property string kind
    required property string title
    // The name is a person's, not the number (the title holds the number with its digits localised).
    required property bool named
    required property bool missed
    required property string subtitle
    required property bool inProgress
    required property string time
    required property string icon
    required property int iconSize
    required property string tagLabel
    required property int tagColor
    required property bool recorded
    // The call has a recording the player can play.
    required property bool playable
    required property string ai
    required property bool voicemail
    required property string number
    required property string callId
    required property bool roomRecorded
    required property bool live
    required property string roomLine
    required property var faces
    required property bool messageable
    required property bool callable
    property bool selected: false
    property bool hasDivider: true
    signal opened()
    signal calledBack()
    signal menuAsked(point at)
    signal recordingAsked()
    signal messageAsked()
    signal copyAsked()
    signal voicemailAsked()

    rowId: callId
    leading: room || !messageable ? [] : [{ label: L10n.tr("Message"), icon: "chat-bubble", color: KivoTheme.primary,
                                           onTap: () => row.messageAsked(), noFullSwipe: true }]
    trailing: room ? [] : [{ label: L10n.tr("Copy"), icon: "copy", color: "#8E8E93", onTap: () => row.copyAsked(), noFullSwipe: true }]
        .concat(playable ? [{ label: L10n.tr("Play"), icon: "sound-wave", color: "#FF9500", onTap: () => row.recordingAsked(),
                              noFullSwipe: true }] : [])

    readonly property bool room: kind === "room"
    readonly property color muted: KivoTheme.onSurfaceVariant
    readonly property color green: "#34C759"
    height: Math.max(avatar.height, texts.implicitHeight) + 18
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title + ", " + (room ? roomLine : subtitle)
    Keys.onReturnPressed: opened()
    Keys.onSpacePressed: opened()
    readonly property real radius: 12

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.selected ? KivoTheme.surfaceContainerHigh : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        acceptedButtons: Qt.LeftButton
        onTapped: row.opened()
    }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        acceptedButtons: Qt.RightButton
        onTapped: (point) => row.menuAsked(point.position)
    }

    Item {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        PersonAvatar {
            visible: !row.room
            size: 40
            name: row.named ? row.title : row.number
            number: row.number
            icon: row.number === "" || row.number === "Unknown" ? "person" : ""
        }
        StackedAvatars {
            visible: row.room
            size: 40
            people: row.room ? row.faces : []
        }
    }
    Column {
        id: texts
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: timeText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: row.title
            // Numbers have no direction of their own: they follow the layout's start edge.
            horizontalAlignment: Text.AlignLeft
            font.family: KivoTheme.bodyLarge.font.family
            font.pixelSize: KivoTheme.scaled(KivoTheme.bodyLarge.size)
            font.weight: Font.DemiBold
            lineHeight: 1.3
            color: row.missed ? KivoTheme.error : KivoTheme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Row {
            width: parent.width
            spacing: 4
            SvgArt {
                anchors.verticalCenter: parent.verticalCenter
                width: row.iconSize - 2
                height: row.iconSize - 2
                source: "qrc:/qt/qml/Kivo/History/icons/" + (row.room ? "group" : row.icon) + ".svg"
                color: row.room && row.live ? row.green : row.missed ? KivoTheme.error : row.muted
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                width: Math.min(implicitWidth, parent.width - 60)
                textFormat: Text.PlainText
                text: row.room ? row.roomLine : row.subtitle
                horizontalAlignment: Text.AlignLeft
                font: KivoTheme.bodySmall.font
                color: row.inProgress || (row.room && row.live) ? row.green : row.muted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Loader {
                anchors.verticalCenter: parent.verticalCenter
                active: row.tagLabel !== ""
                sourceComponent: LineBadge { tag: ({ label: row.tagLabel, colorIndex: Math.max(0, row.tagColor), number: row.tagLabel }) }
            }
            SvgArt {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.room && row.roomRecorded
                width: 14
                height: 14
                source: "qrc:/qt/qml/Kivo/Widgets/icons/microphone.svg"
                color: row.live ? row.green : row.muted
            }
            RecordingMark {
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.room && row.recorded
                objectName: "recordingMark"
                ai: row.ai
                size: 14
                tap: row.playable ? () => row.recordingAsked() : null
            }
            // The voicemail the caller left during the call: opens it in the Inbox.
            Item {
                objectName: "voicemailMark"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.voicemail
                width: 16
                height: 16
                Accessible.role: Accessible.Button
                Accessible.name: ToolTip.text
                Accessible.onPressAction: row.voicemailAsked()
                SvgArt {
                    anchors.fill: parent
                    source: "qrc:/qt/qml/Kivo/Widgets/icons/voicemail.svg"
                    color: row.muted
                }
                HoverHandler { id: voicemailHover }
                // Takes the click, so the row under it does not open its caller as well.
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    cursorShape: Qt.PointingHandCursor
                    onClicked: row.voicemailAsked()
                }
                ToolTip.visible: voicemailHover.hovered
                ToolTip.delay: 600
                ToolTip.text: { L10n.language; return L10n.tr("Voicemail") }
            }
        }
    }
    Text {
        id: timeText
        anchors.right: back.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: row.time
        font.family: KivoTheme.bodySmall.font.family
        font.pixelSize: KivoTheme.scaled(12)
        color: row.muted
    }
    CallBackButton {
        id: back
        objectName: "callBack"
        // Not for a caller who gave no number (the place stays, the time beside it too).
        visible: row.callable
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        highlighted: row.selected
        // A live room is joined; an ended one offers to call its people again.
        tooltip: !row.room ? "Call back" : row.live ? "Join" : "Call everyone again"
        glyph: row.room && !row.live ? "qrc:/qt/qml/Kivo/History/icons/group-add.svg" : "qrc:/qt/qml/Kivo/Calls/icons/phone.svg"
        glyphColor: row.room && row.live ? row.green : KivoTheme.primary
        onTapped: row.calledBack()
    }
    Rectangle {
        visible: row.hasDivider
        anchors.bottom: parent.bottom
        x: texts.x
        width: row.width - texts.x - 12
        height: 1
        color: KivoTheme.outlineVariant
        opacity: 0.5
    }
}
