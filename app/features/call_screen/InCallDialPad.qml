import QtQuick
import Kivo.Calls
import Kivo.CallScreen

// The transfer and add-call panels: the phone panel's dial pad (number field, suggestions,
// keypad, call and delete buttons), white on the dark screen, owned by the call screen. When
// the room below the compact header is short the keys draw smaller and closer together.
DialPad {
    id: pad
    required property CallScreenModel screenModel
    property bool adding: false
    // The height the panel may take without scrolling.
    property real room: 0

    // Number field, suggestions and the gaps around the keys, then the bottom row.
    readonly property real fixedHeight: 64 + 44 + 8 + 12 + 80
    rowHeight: room <= 0 ? 88 : Math.max(62, Math.min(88, (room - fixedHeight) / 4))
    keySize: Math.min(80, rowHeight - 6)

    source: InCallPad {
        screen: pad.screenModel
        adding: pad.adding
    }
    callIcon: "qrc:/qt/qml/Kivo/CallScreen/icons/" + (adding ? "person-add" : "phone-forward") + ".svg"
    callIconOffset: adding ? Qt.point(0, 0) : Qt.point(-0.5, 0.5)
    ink: "white"
    hintInk: Qt.rgba(0xC9 / 255, 0xCB / 255, 0xE6 / 255, 0.7)
    detailInk: "#C9CBE6"
    // The screen's moving background has no one colour to fade the suggestions' edges into.
    ground: "transparent"
    darkGround: true
    backdrop: null
    implicitWidth: 330
}
