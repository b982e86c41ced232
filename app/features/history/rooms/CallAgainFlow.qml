import QtQuick
import Kivo.History
import Kivo.Widgets

// "Call everyone again" as a room row and the room page both run it: start(roomId) fetches the
// room, offers its people in the sheet and rings the picked ones; its toasts show over
// `context`. Whatever answers after the view has gone goes with it.
Item {
    id: flow
    property Item context: parent
    property var world: ({ candidates: [], lastTime: "" })

    function start(roomId) { offers.offer(roomId) }
    // The sheet for a room already fetched.
    function show(sheet) {
        world = sheet
        const m = offers
        KivoKit.showGlassSheet(flow.context, sheetComponent, { maxWidth: 480 }).then(numbers => {
            if (m && numbers && numbers.length > 0)
                m.ring(numbers)
        })
    }

    CallAgainModel {
        id: offers
        onOffered: sheet => flow.show(sheet)
        onFailed: text => KivoKit.showToast(flow.context, text)
        onToast: (text, kind) => KivoKit.showToast(flow.context, text, kind)
    }
    Component {
        id: sheetComponent
        CallAgainSheet { world: flow.world }
    }
}
