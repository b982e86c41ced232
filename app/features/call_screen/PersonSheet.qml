import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen

// A person of the room, for its host: the picture, the name and number, and Mute or Unmute and
// Remove from call. Each row closes the sheet with what it asks for.
Column {
    id: content
    property var sheet: null
    property var person: ({})
    spacing: 12
    padding: 20
    width: 360

    PersonAvatar {
        anchors.horizontalCenter: parent.horizontalCenter
        size: 64
        name: content.person.faceName ?? content.person.name ?? ""
        number: content.person.number ?? ""
        icon: (content.person.number ?? "") === "" ? "person" : ""
    }
    KivoText {
        font.family: KivoTheme.bodyFamily
        width: content.width - 40
        horizontalAlignment: Text.AlignHCenter
        text: content.person.name ?? ""
        font.pixelSize: KivoTheme.scaled(18)
        font.weight: Font.DemiBold
        color: KivoTheme.palette.text
        elide: Text.ElideRight
    }
    KivoText {
        font.family: KivoTheme.bodyFamily
        width: content.width - 40
        visible: (content.person.number ?? "") !== "" && content.person.number !== content.person.name
        horizontalAlignment: Text.AlignHCenter
        textDirection: Qt.LeftToRight
        text: L10n.localDigits(content.person.number ?? "")
        font.pixelSize: KivoTheme.scaled(14)
        color: KivoTheme.palette.secondaryText
    }
    Repeater {
        model: [
            { key: "mute", label: content.person.muted ? "Unmute" : "Mute", glyph: content.person.muted ? "mic" : "mic-off", red: false },
            { key: "remove", label: "Remove from call", glyph: "person-remove", red: true }
        ]
        GlassRow {
            id: row
            required property var modelData
            width: content.width - 40
            rowHeight: 48
            onClicked: if (content.sheet) content.sheet.finish(modelData.key)
            contentItem: Row {
                spacing: 12
                CallIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.modelData.glyph
                    size: 20
                    color: row.modelData.red ? KivoTheme.palette.red : KivoTheme.palette.text
                }
                KivoText {
                    font.family: KivoTheme.bodyFamily
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.label
                    font.pixelSize: KivoTheme.scaled(16)
                    color: row.modelData.red ? KivoTheme.palette.red : KivoTheme.palette.text
                }
            }
        }
    }
}
