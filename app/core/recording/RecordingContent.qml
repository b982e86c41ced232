import QtQuick
import Kivo.Recording
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The recording sheet: who and what the recording is (kind, when, how long, its source), the
// user's own number for it and the call ID to copy, then the full player.
Item {
    id: content
    property var call
    property string title
    property bool autoplay: true
    property var sheet
    readonly property color muted: KivoTheme.onSurfaceVariant
    objectName: "recordingContent"
    implicitWidth: 520
    implicitHeight: column.implicitHeight + 16

    RecordingSheetModel { id: facts; call: content.call }

    Column {
        id: column
        x: 16
        width: parent.width - 32
        Item {
            width: parent.width
            height: Math.max(46, texts.implicitHeight)
            PersonAvatar {
                id: avatar
                size: 46
                name: content.title
                number: facts.number
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                id: texts
                anchors.left: avatar.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                KivoText {
                    objectName: "recordingTitle"
                    width: parent.width
                    text: L10n.localDigits(content.title)
                    font.family: KivoTheme.bodyFamily
                    font.pixelSize: KivoTheme.scaled(17)
                    font.weight: Font.DemiBold
                    color: KivoTheme.onSurface
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                KivoText {
                    objectName: "recordingDetails"
                    width: parent.width
                    text: { L10n.language; return facts.details }
                    font: KivoTheme.bodySmall.font
                    color: content.muted
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                KivoText {
                    width: parent.width
                    visible: facts.source !== ""
                    text: facts.source
                    font: KivoTheme.bodySmall.font
                    color: content.muted
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
        Item { visible: tags.visible; width: 1; height: 8 }
        Flow {
            id: tags
            visible: facts.ours !== "" || facts.callId !== ""
            width: parent.width
            spacing: 12
            RecordingTag {
                visible: facts.ours !== ""
                icon: "qrc:/qt/qml/Kivo/Recording/icons/sim-card.svg"
                text: facts.ours
            }
            RecordingTag {
                objectName: "callIdTag"
                visible: facts.callId !== ""
                icon: "qrc:/qt/qml/Kivo/Recording/icons/tag.svg"
                trailing: "qrc:/qt/qml/Kivo/Widgets/icons/copy.svg"
                text: facts.callId
                onTapped: {
                    facts.copyCallId()
                    KivoKit.showToast(content, "Call ID copied")
                }
            }
        }
        Item { width: 1; height: 16 }
        RecordingPlayer {
            objectName: "sheetPlayer"
            width: parent.width
            call: content.call
            title: content.title
            autoplay: content.autoplay
        }
    }
}
