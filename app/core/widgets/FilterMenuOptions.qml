pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The rows of the filter menu: its header, then the groups of options with a hairline
// between two; it scrolls once the options need more than `maxHeight`. Tapping a row emits
// `picked` with the option.
Flickable {
    id: scroller
    objectName: "options"
    property var groups: []
    property Component header: null
    property real maxHeight: 400
    signal picked(var option)

    implicitWidth: 260
    implicitHeight: Math.min(column.implicitHeight, maxHeight)
    height: implicitHeight
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        width: scroller.width
        topPadding: 6
        bottomPadding: 6
        Loader {
            width: parent.width
            active: scroller.header !== null
            sourceComponent: scroller.header
        }
        Repeater {
            model: scroller.groups
            Column {
                id: group
                required property var modelData
                required property int index
                width: column.width
                Rectangle {
                    visible: group.index > 0
                    width: parent.width
                    height: 0.5
                    color: KivoTheme.outlineVariant
                }
                Repeater {
                    model: group.modelData
                    AbstractButton {
                        id: row
                        required property var modelData
                        objectName: "filterOption"
                        width: group.width
                        height: modelData.subtitle ? 56 : 44
                        padding: 0
                        focusPolicy: Qt.NoFocus
                        Accessible.name: L10n.tr(modelData.label)
                        background: Rectangle {
                            color: KivoTheme.onSurface
                            opacity: row.pressed ? 0.08 : row.hovered ? 0.05 : 0
                        }
                        contentItem: Item {
                            // A column of its own for the check mark, so that every label lines up.
                            Item {
                                id: check
                                anchors.left: parent.left
                                anchors.leftMargin: 12
                                width: 24
                                height: parent.height
                                KivoIcon {
                                    objectName: "check"
                                    anchors.centerIn: parent
                                    visible: row.modelData.selected === true
                                    name: "check"
                                    size: 18
                                    color: KivoTheme.onSurface
                                }
                            }
                            KivoIcon {
                                id: glyph
                                anchors.left: check.right
                                anchors.leftMargin: 2
                                anchors.verticalCenter: parent.verticalCenter
                                name: row.modelData.icon
                                size: 20
                                color: row.modelData.iconColor ? row.modelData.iconColor : KivoTheme.onSurface
                            }
                            Column {
                                anchors.left: glyph.right
                                anchors.leftMargin: 10
                                anchors.right: count.left
                                anchors.rightMargin: count.visible ? 10 : 0
                                anchors.verticalCenter: parent.verticalCenter
                                KivoText {
                                    width: parent.width
                                    text: row.modelData.label
                                    font: KivoTheme.bodyLarge.font
                                    color: KivoTheme.onSurface
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                }
                                KivoText {
                                    width: parent.width
                                    visible: !!row.modelData.subtitle
                                    text: row.modelData.subtitle ? row.modelData.subtitle : ""
                                    font: KivoTheme.bodySmall.font
                                    color: KivoTheme.onSurfaceVariant
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                }
                            }
                            KivoText {
                                id: count
                                objectName: "count"
                                anchors.right: parent.right
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                visible: KitRules.filterShowsCount(row.modelData.count, row.modelData.showZero === true)
                                text: visible ? String(row.modelData.count) : ""
                                font: KivoTheme.bodyMedium.font
                                color: KivoTheme.onSurfaceVariant
                            }
                        }
                        onClicked: scroller.picked(row.modelData)
                    }
                }
            }
        }
    }
}
