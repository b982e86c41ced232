import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The pane of a SettingsSelect: its entries (with a search field when there are many), in
// glass or plain as the look is, growing out of its top corner on the end side.
T.Popup {
    id: pane
    objectName: "kivoSelectPane"
    required property Item owner
    required property SettingsSelectModel model
    property real maxHeight: 340
    signal chosen(var value)

    readonly property rect box: model.paneBox(owner.width, owner.height, Math.min(maxHeight, column.implicitHeight + 12),
                                              owner.LayoutMirroring.enabled)
    parent: owner
    x: box.x
    y: box.y
    width: box.width
    height: box.height
    padding: 6
    margins: -1
    focus: true
    modal: false
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent

    property real t: 0
    enter: Transition { NumberAnimation { property: "t"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic } }
    exit: Transition { NumberAnimation { property: "t"; to: 0; duration: 120 } }
    onClosed: model.query = ""
    onOpened: if (model.searchable) search.forceActiveFocus(); else list.forceActiveFocus()

    transformOrigin: owner.LayoutMirroring.enabled ? Item.TopLeft : Item.TopRight
    scale: 0.9 + 0.1 * t

    background: Loader {
        sourceComponent: KivoGlass.useLiquidGlass ? glassFace : plainFace
        // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
        PressFloor {}
    }
    Component {
        id: glassFace
        LiquidPanel { radius: 10; shadow: true; amount: 0.5; blur: 18; strength: pane.t }
    }
    Component {
        id: plainFace
        PlainSurface {
            radius: 10
            fill: KivoTheme.palette.groupedCell
            outline: Qt.rgba(KivoTheme.outlineVariant.r, KivoTheme.outlineVariant.g, KivoTheme.outlineVariant.b, 0.5 * KivoTheme.outlineVariant.a)
            shadowColor: "#8a000000"
            opacity: pane.t
        }
    }

    contentItem: Column {
        id: column
        opacity: pane.t
        spacing: 6
        LayoutMirroring.enabled: pane.owner.LayoutMirroring.enabled
        LayoutMirroring.childrenInherit: true

        Rectangle {
            id: field
            visible: pane.model.searchable
            width: parent.width
            height: 30
            radius: 7
            color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.07)
            Row {
                anchors.fill: parent
                Item {
                    width: 26
                    height: parent.height
                    KivoIcon {
                        anchors.centerIn: parent
                        name: "search"
                        size: 14
                        color: KivoTheme.onSurfaceVariant
                    }
                }
                TextInput {
                    id: search
                    objectName: "search"
                    width: parent.width - 26 - 8
                    anchors.verticalCenter: parent.verticalCenter
                    font: KivoTheme.bodyMedium.font
                    color: KivoTheme.onSurface
                    selectionColor: KivoTheme.primary
                    clip: true
                    text: pane.model.query
                    onTextEdited: pane.model.query = text
                    Keys.onDownPressed: list.forceActiveFocus()
                    Keys.onReturnPressed: if (list.count > 0) pane.chosen(pane.model.entries[0].value)
                    KivoText {
                        visible: search.text === ""
                        width: parent.width
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: pane.owner.LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft
                        text: "Search"
                        font: search.font
                        color: KivoTheme.onSurfaceVariant
                    }
                }
            }
        }

        ListView {
            id: list
            width: parent.width
            height: Math.max(0, Math.min(contentHeight, pane.maxHeight - 12 - (field.visible ? field.height + 6 : 0)))
            clip: true
            model: pane.model.entries
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            currentIndex: 0
            Keys.onReturnPressed: if (currentIndex >= 0 && currentIndex < count) pane.chosen(pane.model.entries[currentIndex].value)
            delegate: T.ItemDelegate {
                id: entry
                required property var modelData
                required property int index
                width: ListView.view.width
                implicitHeight: 28
                leftPadding: 4
                rightPadding: 12
                hoverEnabled: true
                highlighted: ListView.isCurrentItem && list.activeFocus
                onClicked: pane.chosen(modelData.value)
                Accessible.name: L10n.tr(modelData.label)
                background: Rectangle {
                    radius: 6
                    color: KivoTheme.onSurface
                    opacity: entry.down || entry.hovered || entry.highlighted ? 0.09 : 0
                }
                contentItem: Row {
                    Item {
                        width: 16
                        height: parent.height
                        KivoIcon {
                            anchors.centerIn: parent
                            visible: entry.modelData.checked
                            name: "check"
                            size: 15
                            color: KivoTheme.onSurface
                        }
                    }
                    KivoText {
                        width: parent.width - 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.label
                        horizontalAlignment: pane.owner.LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft
                        font: KivoTheme.bodyMedium.font
                        color: KivoTheme.onSurface
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }

        Item {
            visible: list.count === 0
            width: parent.width
            height: noMatches.implicitHeight + 24
            KivoText {
                id: noMatches
                objectName: "noMatches"
                y: 12
                width: parent.width
                text: "No matches"
                font: KivoTheme.bodySmall.font
                color: KivoTheme.bodySmall.color
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
