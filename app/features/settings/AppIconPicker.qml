import QtQuick
import Kivo.Settings
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The app icon picker inside its glass sheet: the title, then the icons in a grid of 3 to 6
// columns. A tap chooses the icon and the sheet stays open, its frame moving to the choice.
Item {
    id: picker
    objectName: "appIconPicker"
    required property DisplaySettingsModel model
    property var sheet

    implicitWidth: 480
    implicitHeight: title.height + 16 + grid.height + 24

    readonly property var layout: model.iconGrid(width - 32)

    KivoText {
        id: title
        x: 16
        width: parent.width - 32
        text: "App icon"
        font: KivoTheme.titleMedium.font
        color: KivoTheme.onSurface
        horizontalAlignment: Text.AlignHCenter
    }

    Grid {
        id: grid
        x: 16
        y: title.height + 16
        width: parent.width - 32
        columns: picker.layout.columns
        columnSpacing: 8
        rowSpacing: 16

        Repeater {
            model: picker.model.iconChoices
            Item {
                id: cell
                required property var modelData
                readonly property bool chosen: picker.model.appIcon === modelData.id
                objectName: "icon-" + modelData.id
                width: picker.layout.cellWidth
                height: 76 + 6 + label.height
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: L10n.tr(modelData.label)
                Accessible.checked: chosen
                Keys.onReturnPressed: picker.model.pickAppIcon(modelData.id)
                Keys.onSpacePressed: picker.model.pickAppIcon(modelData.id)

                Rectangle {
                    objectName: "frame"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 76
                    height: 76
                    radius: 22
                    color: "transparent"
                    border.width: 2
                    border.color: cell.chosen ? KivoTheme.primary : "transparent"
                    RoundedClip {
                        x: 5
                        y: 5
                        width: 66
                        height: 66
                        radius: 18
                        Image {
                            width: 66
                            height: 66
                            source: cell.modelData.picture
                            sourceSize: Qt.size(132, 132)
                            smooth: true
                        }
                    }
                }
                KivoText {
                    id: label
                    y: 76 + 6
                    width: parent.width
                    text: cell.modelData.label
                    font: KivoTheme.labelMedium.font
                    color: KivoTheme.onSurface
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: picker.model.pickAppIcon(cell.modelData.id) }
            }
        }
    }
}
