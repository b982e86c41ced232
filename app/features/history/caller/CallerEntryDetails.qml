import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.Calls
import Kivo.L10n
import Kivo.History
import Kivo.Recording

// The open part of a call entry: tags for the line, our number, the length and the call ID
// (tapping it copies the ID), the recording with a small player and its transcript, and the
// voicemail the caller left. Closed it takes no height.
Item {
    id: details
    required property var entry
    required property CallerPageModel page
    property bool shown: false
    readonly property color muted: KivoTheme.onSurfaceVariant
    height: shown ? body.implicitHeight + 12 : 0
    clip: true
    Behavior on height { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }

    component Tag: Row {
        id: tag
        property string icon
        property string text
        property string trailing: ""
        property var tap: null
        spacing: 4
        SvgArt {
            anchors.verticalCenter: parent.verticalCenter
            width: 14; height: 14
            source: tag.icon
            color: KivoTheme.onSurfaceVariant
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: tag.text
            font.family: KivoTheme.bodySmall.font.family
            font.pixelSize: KivoTheme.scaled(12)
            color: KivoTheme.onSurfaceVariant
        }
        SvgArt {
            anchors.verticalCenter: parent.verticalCenter
            visible: tag.trailing !== ""
            width: 12; height: 12
            opacity: 0.7
            source: tag.trailing
            color: KivoTheme.onSurfaceVariant
        }
        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; enabled: tag.tap !== null; onTapped: tag.tap() }
    }

    Column {
        id: body
        anchors.left: parent.left
        anchors.leftMargin: 56
        anchors.right: parent.right
        anchors.rightMargin: 12
        spacing: 10
        Flow {
            width: parent.width
            spacing: 12
            Loader {
                active: details.entry.lineTag !== undefined
                sourceComponent: LineBadge { tag: details.entry.lineTag }
            }
            Tag {
                visible: details.entry.ourNumber !== ""
                icon: "qrc:/qt/qml/Kivo/History/icons/sim-card.svg"
                text: details.entry.ourNumber
            }
            Tag {
                visible: details.entry.talkWords !== ""
                icon: "qrc:/qt/qml/Kivo/History/icons/timer.svg"
                text: details.entry.talkWords
            }
            Tag {
                objectName: "callIdTag"
                icon: "qrc:/qt/qml/Kivo/Recording/icons/tag.svg"
                text: details.entry.callId
                trailing: "qrc:/qt/qml/Kivo/Widgets/icons/copy.svg"
                tap: () => details.page.copyCallId(details.entry.id)
            }
        }
        Loader {
            width: parent.width
            active: details.shown && details.entry.recorded
            visible: active
            sourceComponent: Column {
                spacing: 10
                RecordingPlayer {
                    width: parent.width
                    call: details.entry.record
                    title: details.page.name
                    slim: true
                }
                // The entry frames the transcript; a finished one opens as a conversation.
                CallTranscriptModel {
                    id: talk
                    call: details.entry.record
                    name: details.page.name
                }
                TranscriptPanel {
                    width: parent.width
                    kind: "call"
                    transcriptId: talk.callId
                    voices: talk.voices
                    position: talk.position
                    playing: talk.playing
                    flat: true
                    openable: true
                    onOpened: details.page.openConversation(details.entry.id)
                }
            }
        }
        Row {
            visible: details.entry.voicemailId !== ""
            spacing: 6
            SvgArt {
                anchors.verticalCenter: parent.verticalCenter
                width: 16; height: 16
                source: "qrc:/qt/qml/Kivo/Widgets/icons/voicemail.svg"
                color: KivoTheme.textButton
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: { L10n.language; return L10n.tr("Voicemail they left") }
                font: KivoTheme.labelLarge.font
                color: KivoTheme.textButton
            }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: details.page.openVoicemail(details.entry.voicemailId) }
        }
    }
}
