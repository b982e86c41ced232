import QtQuick
import Kivo.Inbox
import Kivo.Recording
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// One voicemail or feedback recording: the play button in its progress ring around the
// caller's picture, the title with who heard it and when it came, and the clip's progress.
// It swipes to the owner's actions at its start and to heard or new and delete at its end; a
// right click opens the same actions as a menu. `entry` is a card row of a VoiceListModel.
SwipeActions {
    id: row
    required property var entry
    required property VoiceListModel list
    // {menu, leading, trailing}, each [{action, label, icon, destructive, noFullSwipe, color}].
    readonly property var acts: list.actions(entry.id)
    readonly property var tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)

    function swipe(entries) {
        return (entries || []).map(e => ({ label: e.label, icon: e.icon, noFullSwipe: e.noFullSwipe,
                                            color: e.color !== "" ? e.color : row.tint.fill,
                                            onTap: () => row.list.run(row.entry.id, e.action) }))
    }
    rowId: entry.id
    leading: swipe(acts.leading)
    trailing: swipe(acts.trailing)
    implicitHeight: 82

    function openMenu(at) {
        const entries = (acts.menu || []).map(e => ({ label: e.label, icon: e.icon, destructive: e.destructive,
                                                      value: () => row.list.run(row.entry.id, e.action) }))
        KivoKit.showRowMenu(card, entries, card.shownTitle, at)
    }
    function openFull() { recordingSheet.showRecordingPlayer(card, card.record, card.shownTitle) }
    RecordingSheet { id: recordingSheet }

    Rectangle {
        id: card
        readonly property var entry: row.entry
        readonly property VoiceListModel list: row.list
        readonly property var playback: { list.clipError; return list.playback(entry.clipId) }
        readonly property bool feedback: list.kind === "feedback"
        // The clip as the recording engine plays it, made again only for another clip or path.
        readonly property var record: list.record(entry.id)
        readonly property string shownTitle: entry.title !== "" ? L10n.localDigits(entry.title) : L10n.tr("Feedback")

        objectName: "voiceCard-" + entry.id
        width: row.width
        height: row.height
        radius: 20
        // On the light page the grouped background stands out from it as the cell colour cannot.
        color: KivoTheme.dark ? KivoTheme.palette.groupedCell : KivoTheme.palette.groupedBackground
        border.width: playback.playing ? 1.5 : 0
        border.color: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, 0.5)

        Item {
            id: ring
            objectName: "playButton-" + card.entry.id
            x: card.LayoutMirroring.enabled ? card.width - width - 14 : 14
            anchors.verticalCenter: parent.verticalCenter
            width: 54
            height: 54
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: L10n.tr(card.playback.playing ? "Pause" : "Play")
            Keys.onSpacePressed: card.list.play(card.entry.id)

            Canvas {
                id: progressRing
                anchors.fill: parent
                property real progress: card.playback.progress
                property bool mine: card.playback.mine
                onProgressChanged: requestPaint()
                onMineChanged: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const r = width / 2 - 1.25 - 1.25
                    ctx.lineWidth = 2.5
                    if (mine) {
                        ctx.strokeStyle = Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.12)
                        ctx.beginPath()
                        ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
                        ctx.stroke()
                    }
                    if (progress > 0) {
                        ctx.strokeStyle = KivoTheme.primary
                        ctx.lineCap = "round"
                        ctx.beginPath()
                        ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + progress * 2 * Math.PI)
                        ctx.stroke()
                    }
                }
            }
            Loader {
                anchors.centerIn: parent
                sourceComponent: card.feedback ? feedbackFace : personFace
            }
            Component {
                id: personFace
                PersonAvatar { size: 46; name: card.entry.title; number: card.entry.number }
            }
            Component {
                id: feedbackFace
                Rectangle {
                    width: 46
                    height: 46
                    radius: 23
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.22) }
                        GradientStop { position: 1; color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.12) }
                    }
                    InboxIcon { anchors.centerIn: parent; name: "microphone"; size: 46 * 0.42; color: KivoTheme.onSurface }
                }
            }
            Rectangle {
                objectName: "playBadge"
                width: 22
                height: 22
                radius: 11
                x: card.LayoutMirroring.enabled ? 0 : parent.width - width
                y: parent.height - height
                color: KivoTheme.primary
                border.width: 2
                border.color: card.color
                ActivitySpinner { anchors.centerIn: parent; visible: card.playback.loading; radius: 6; color: KivoTheme.onPrimary }
                InboxIcon {
                    anchors.centerIn: parent
                    visible: !card.playback.loading
                    name: card.playback.playing ? "pause" : "play"
                    size: 14
                    color: KivoTheme.onPrimary
                }
            }
            Rectangle {
                visible: card.entry.isNew
                width: 12
                height: 12
                radius: 6
                x: card.LayoutMirroring.enabled ? 0 : parent.width - width
                color: "#FF9F0A"
                border.width: 2
                border.color: card.color
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.list.play(card.entry.id)
            }
        }

        Column {
            id: lines
            anchors.verticalCenter: parent.verticalCenter
            x: card.LayoutMirroring.enabled ? 14 : ring.x + ring.width + 12
            width: card.width - ring.width - 40
            spacing: 8

            Row {
                width: parent.width
                spacing: 6
                Text {
                    id: title
                    textFormat: Text.PlainText
                    width: Math.min(implicitWidth, lines.width - clock.width - (badge.visible ? 22 : 0) - heard.width - 12)
                    text: card.shownTitle
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: KivoTheme.onSurface
                    font.family: KivoTheme.bodyFamily
                    font.pixelSize: KivoTheme.scaled(15)
                    font.weight: card.entry.isNew ? Font.Bold : Font.DemiBold
                }
                InboxIcon {
                    id: badge
                    visible: card.entry.internal
                    anchors.verticalCenter: title.verticalCenter
                    name: "people"
                    size: 16
                    color: KivoTheme.onSurfaceVariant
                }
                ListenerStack { id: heard; anchors.verticalCenter: title.verticalCenter; listeners: card.entry.listeners }
            }
            RecordingPlayer {
                objectName: "clipLane"
                width: parent.width
                slim: true
                bare: true
                call: card.record
                title: card.shownTitle
            }
        }
        KivoText {
            id: clock
            x: card.LayoutMirroring.enabled ? 14 : card.width - width - 14
            y: 18
            text: L10n.formatClock(card.entry.time)
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
        }

        MouseArea {
            anchors.fill: parent
            z: -1
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: mouse => { if (mouse.button === Qt.RightButton) row.openMenu(Qt.point(mouse.x, mouse.y)) }
            onPressAndHold: row.openFull()
        }
    }
}
