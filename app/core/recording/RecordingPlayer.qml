import QtQuick
import Kivo.Recording

// The player of one call's recording, slim (one line, 52 bars) or full (110 bars, sides,
// turns and rate). It owns no audio: it drives the one recording engine and shows the engine's
// state while the engine holds its call. A full player on screen opens its call once and
// counts as viewing, which hides the shell's "now playing" capsule.
Item {
    id: root
    property var call
    property string title
    property bool autoplay: false
    property bool slim: false
    // A slim player without its own play button and sheet (a voice card's).
    property bool bare: false
    readonly property RecordingPlayerModel model: playerModel

    implicitHeight: form.item ? form.item.implicitHeight : 0
    implicitWidth: 320

    RecordingPlayerModel {
        id: playerModel
        call: root.call
        title: root.title
        slim: root.slim
    }
    Loader {
        id: form
        width: parent.width
        sourceComponent: root.slim ? slimForm : fullForm
    }
    Component {
        id: slimForm
        RecordingSlim {
            player: playerModel
            bare: root.bare
            onSheetAsked: root.openSheet()
        }
    }
    Component {
        id: fullForm
        RecordingFull {
            player: playerModel
            Component.onCompleted: Qt.callLater(() => playerModel.shown(root.autoplay))
        }
    }
    // The sheet is made by name when asked for: the sheet holds a full player of its own.
    function openSheet() {
        const sheet = Qt.createComponent("RecordingSheet.qml").createObject(root)
        if (sheet)
            sheet.showRecordingPlayer(root, root.call, root.title, true).then(() => sheet.destroy())
    }
}
