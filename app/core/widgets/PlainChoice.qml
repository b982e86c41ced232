pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The choice sheet in the plain look, as the desktop draws an action sheet: a raised group
// with the title, message and actions, and a separate "Cancel" below. It is laid out at
// full size and drawn at 78 % about its bottom centre, like the platform's own sheet on a
// desktop window. picked(index) or cancelled().
Item {
    id: sheet
    property string title
    property string message
    property var actions: []
    signal picked(int index)
    signal cancelled()

    readonly property real shrink: 0.78
    readonly property bool hasHeader: title !== "" || message !== ""
    // Opaque: nothing blurs what lies behind a plain dialog, and text seen through it would mix
    // with its own.
    readonly property color groupFill: KivoTheme.dark ? "#ff2c2c2e" : "#fff9f9f9"
    readonly property color pressedFill: KivoTheme.dark ? "#ff3a3a3c" : "#ffe5e5ea"
    readonly property color divider: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.16)
    readonly property real full: width / shrink

    implicitHeight: column.height * shrink

    Column {
        id: column
        width: sheet.full
        spacing: 8
        x: (sheet.width - width) / 2
        y: sheet.height - height
        transformOrigin: Item.Bottom
        scale: sheet.shrink

        PlainSurface {
            objectName: "plainChoiceGroup"
            width: parent.width
            height: group.implicitHeight
            radius: 14
            fill: sheet.groupFill
            shadow: false
            RoundedClip {
                anchors.fill: parent
                radius: 14
                Column {
                    id: group
                    width: parent.width
                    Column {
                        objectName: "header"
                        visible: sheet.hasHeader
                        width: parent.width
                        topPadding: 14
                        bottomPadding: 14
                        leftPadding: 16
                        rightPadding: 16
                        spacing: 4
                        KivoText {
                            width: parent.width - 32
                            visible: sheet.title !== ""
                            text: sheet.title
                            font: KivoTheme.type(600, color, 13 / sheet.shrink, 1.3).font
                            color: KivoTheme.onSurfaceVariant
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                        KivoText {
                            width: parent.width - 32
                            visible: sheet.message !== ""
                            text: sheet.message
                            font: KivoTheme.type(400, color, 13 / sheet.shrink, 1.3).font
                            color: KivoTheme.onSurfaceVariant
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                    }
                    Repeater {
                        model: sheet.actions
                        Column {
                            id: entry
                            required property var modelData
                            required property int index
                            width: group.width
                            Rectangle {
                                visible: entry.index > 0 || sheet.hasHeader
                                width: parent.width
                                height: 1
                                color: sheet.divider
                            }
                            SheetButton {
                                width: parent.width
                                objectName: "choice" + entry.index
                                onClicked: sheet.picked(entry.index)
                                Accessible.name: L10n.tr(entry.modelData.label)
                                contentItem: SheetEntryLabel {
                                    label: entry.modelData.label
                                    destructive: !!entry.modelData.destructive
                                    selected: !!entry.modelData.selected
                                    fontSize: 20
                                    checkSize: 20
                                }
                            }
                        }
                    }
                }
            }
        }

        PlainSurface {
            width: parent.width
            height: 57
            radius: 14
            fill: KivoTheme.dark ? "#ff2c2c2e" : "#ffffffff"
            shadow: false
            RoundedClip {
                anchors.fill: parent
                radius: 14
                SheetButton {
                    objectName: "cancel"
                    anchors.fill: parent
                    onClicked: sheet.cancelled()
                    Accessible.name: L10n.tr("Cancel")
                    contentItem: SheetEntryLabel { label: "Cancel"; weight: 600; fontSize: 20 }
                }
            }
        }
    }

    component SheetButton: T.AbstractButton {
        id: button
        implicitHeight: 57
        hoverEnabled: true
        leftPadding: 16
        rightPadding: 16
        background: Rectangle {
            color: button.down ? sheet.pressedFill : button.hovered
                ? Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.05) : "transparent"
        }
    }
}
