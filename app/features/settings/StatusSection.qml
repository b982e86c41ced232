import QtQuick
import Kivo.Settings
import Kivo.Widgets

// The user's own status on the settings home: its glyph in its colour, the label and the line
// under it (the description, or until when). A tap opens the status sheet.
SettingsSection {
    id: section
    // Tests and the gallery give their own.
    property StatusSheetModel model: StatusSheetModel {}

    Component {
        id: sheet
        StatusSheet {}
    }

    SettingsRow {
        objectName: "statusRow"
        title: section.model.label
        subtitle: section.model.line
        icon: Item {
            implicitWidth: tile.width
            implicitHeight: tile.height
            SettingsIcon { id: tile }
            SvgArt {
                anchors.centerIn: tile
                width: tile.side * 0.6
                height: width
                color: section.model.colour
                source: "qrc:/qt/qml/Kivo/Settings/icons/" + section.model.icon + ".svg"
            }
        }
        trailing: SettingsChevron {}
        tap: () => KivoKit.showGlassSheet(section, sheet)
    }
}
