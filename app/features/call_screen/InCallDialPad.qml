import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen

// The dial pad of the transfer and add panels: a number field, the keypad and a green call
// button with the panel's icon, enabled only while something is typed.
Column {
    id: pad
    property bool glass: false
    property string callIcon: "phone-forward"
    property point callIconOffset: Qt.point(0, 0)
    signal call(string number)
    readonly property alias number: field.text

    spacing: 16
    TextField {
        id: field
        objectName: "inCallNumber"
        width: Math.min(pad.width, 330)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: TextInput.AlignHCenter
        LayoutMirroring.enabled: false
        color: "white"
        font.family: KivoTheme.bodyFamily
        font.pixelSize: 28
        background: null
        focus: true
        inputMethodHints: Qt.ImhDialableCharactersOnly
        Keys.onReturnPressed: pad.call(text)
        Keys.onEnterPressed: pad.call(text)
    }
    InCallKeys {
        anchors.horizontalCenter: parent.horizontalCenter
        glass: pad.glass
        onPressed: key => field.insert(field.cursorPosition, key)
    }
    Disc {
        anchors.horizontalCenter: parent.horizontalCenter
        diameter: 72
        glyph: pad.callIcon
        iconOffset: pad.callIconOffset
        fill: "#34C759"
        label: ""
        tap: field.text.trim() !== "" ? () => pad.call(field.text) : null
    }
}
