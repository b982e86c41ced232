import QtQuick
import Kivo.Recording
import Kivo.Widgets

// Opens the recording sheet (a glass sheet with the full player) from wherever a recording is
// offered: a row's menu, a slim player, a voice card, the shell's "now playing".
//
//   RecordingSheet { id: recordingSheet }
//   recordingSheet.showRecordingPlayer(this, call, title).then(() => ...)
QtObject {
    id: opener
    property var shown: ({ call: null, title: "", autoplay: true })
    readonly property RecordingSheetModel engine: RecordingSheetModel {}
    readonly property Component content: Component {
        RecordingContent {
            call: opener.shown.call
            title: opener.shown.title
            autoplay: opener.shown.autoplay
        }
    }

    // Resolves when the sheet closes.
    function showRecordingPlayer(context, call, title, autoplay) {
        shown = { call: call, title: title, autoplay: autoplay === undefined ? true : autoplay }
        return KivoKit.showGlassSheet(context, content)
    }
    // The recording the engine holds, already playing: the sheet does not start it again.
    function showOpenRecording(context) {
        const call = engine.openCall()
        return call ? showRecordingPlayer(context, call, engine.openTitle(), false) : Promise.resolve()
    }
}
