pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The choice sheet in glass: a group with the optional title and message and one row per
// action, and below it a group with "Cancel". picked(index) or cancelled().
Column {
    id: sheet
    property string title
    property string message
    property var actions: []
    signal picked(int index)
    signal cancelled()

    spacing: 8
    readonly property bool hasHeader: title !== "" || message !== ""
    readonly property color divider: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.12)

    LiquidPanel {
        width: sheet.width
        height: rows.implicitHeight
        radius: 22
        shadow: true
        amount: 0.4
        blur: 18
        RoundedClip {
            anchors.fill: parent
            radius: 22
        Column {
            id: rows
            width: parent.width
            Item {
                objectName: "header"
                visible: sheet.hasHeader
                width: parent.width
                height: visible ? header.implicitHeight + 24 : 0
                Column {
                    id: header
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; leftMargin: 16; rightMargin: 16 }
                    spacing: 2
                    KivoText {
                        width: parent.width
                        visible: sheet.title !== ""
                        text: sheet.title
                        font: KivoTheme.type(600, color, 13, 1.3).font
                        color: KivoTheme.onSurfaceVariant
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                    KivoText {
                        width: parent.width
                        visible: sheet.message !== ""
                        text: sheet.message
                        font: KivoTheme.type(400, color, 13, 1.3).font
                        color: KivoTheme.onSurfaceVariant
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }
                }
            }
            Repeater {
                model: sheet.actions
                Column {
                    id: entry
                    required property var modelData
                    required property int index
                    width: rows.width
                    Rectangle {
                        objectName: "divider"
                        visible: entry.index > 0 || sheet.hasHeader
                        width: parent.width
                        height: 0.5
                        color: sheet.divider
                    }
                    GlassRow {
                        width: parent.width
                        objectName: "choice" + entry.index
                        onClicked: sheet.picked(entry.index)
                        Accessible.name: L10n.tr(entry.modelData.label)
                        contentItem: SheetEntryLabel {
                            label: entry.modelData.label
                            destructive: !!entry.modelData.destructive
                            selected: !!entry.modelData.selected
                        }
                    }
                }
            }
        }
        }
    }

    LiquidPanel {
        width: sheet.width
        height: 40
        radius: 22
        shadow: true
        amount: 0.4
        blur: 18
        RoundedClip {
            anchors.fill: parent
            radius: 22
            GlassRow {
                objectName: "cancel"
                anchors.fill: parent
                onClicked: sheet.cancelled()
                Accessible.name: L10n.tr("Cancel")
                contentItem: SheetEntryLabel { label: "Cancel"; weight: 600 }
            }
        }
    }
}
