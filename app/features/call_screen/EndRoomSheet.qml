import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme

// The host's choice at the end of a room: leave it to the others, or end it for everyone. Each
// row closes the sheet with its answer.
Column {
    id: content
    property var sheet: null
    spacing: 4
    padding: 20
    width: 360

    GlassRow {
        objectName: "endRoomLeave"
        width: content.width - 40
        rowHeight: 64
        Accessible.name: { L10n.language; return L10n.tr("Leave") }
        onClicked: if (content.sheet) content.sheet.finish("leave")
        contentItem: Item {
            Column {
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                KivoText {
                    width: parent.width
                    font.family: KivoTheme.bodyFamily
                    text: "Leave"
                    font.pixelSize: KivoTheme.scaled(16)
                    font.weight: Font.DemiBold
                    color: KivoTheme.palette.text
                }
                KivoText {
                    width: parent.width
                    font.family: KivoTheme.bodyFamily
                    text: "The others stay connected."
                    font.pixelSize: KivoTheme.scaled(13)
                    color: KivoTheme.palette.secondaryText
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
    GlassRow {
        objectName: "endRoomEnd"
        width: content.width - 40
        rowHeight: 48
        Accessible.name: { L10n.language; return L10n.tr("End for everyone") }
        onClicked: if (content.sheet) content.sheet.finish("end")
        contentItem: Item {
            KivoText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                font.family: KivoTheme.bodyFamily
                text: "End for everyone"
                font.pixelSize: KivoTheme.scaled(16)
                font.weight: Font.DemiBold
                color: KivoTheme.palette.red
            }
        }
    }
}
