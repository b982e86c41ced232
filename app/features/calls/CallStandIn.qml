import QtQuick
import Kivo.Calls
import Kivo.L10n
import Kivo.Theme

// What the phone panel shows for the current call until the call screen exists: who, the
// phase, the line tag, and the button that ends the call. An ended call goes at the first
// click or Escape.
Rectangle {
    id: standIn
    // Given by the phone panel once the stand-in is made.
    property PhonePanelModel model: null
    readonly property var call: model ? model.call : ({})
    color: "black"
    focus: true
    objectName: "callStandIn"

    Keys.onEscapePressed: if (standIn.call.ended) standIn.model.dismiss()
    MouseArea {
        anchors.fill: parent
        enabled: standIn.call.ended === true
        onClicked: standIn.model.dismiss()
    }
    Component.onCompleted: forceActiveFocus()

    Column {
        anchors.centerIn: parent
        spacing: 12
        width: parent.width - 48
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: { L10n.language; return L10n.localDigits(standIn.call.name || "") }
            color: "white"
            elide: Text.ElideRight
            font.family: KivoTheme.headingFamily
            font.pixelSize: 28
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "callPhase"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: standIn.call.phase || ""
            color: "#c9cbe6"
            font: KivoTheme.bodyMedium.font
        }
        LineBadge {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: standIn.call.lineTag !== null && standIn.call.lineTag !== undefined
            tag: visible ? standIn.call.lineTag : ({label: "", colorIndex: 0, number: ""})
        }
        Item { width: 1; height: 24 }
        CallButton {
            objectName: "hangUpButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !standIn.call.ended
            diameter: 72
            color: "#ff3b30"
            tooltip: "End"
            tap: function() { standIn.model.hangUp() }
        }
    }
}
