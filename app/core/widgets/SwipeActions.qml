pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme

// A list row that a sideways drag (mouse or touchpad) moves to reveal round action buttons:
// `leading` at the start edge, `trailing` at the end edge. Released past half its buttons, or
// flung, the row stays open; dragged past 0.55 of its width toward the end edge, it fires the
// first leading action (unless that action says noFullSwipe). Only one row is open in the
// whole app; while a row is displaced it is drawn as a lifted card.
//
//   SwipeActions {
//       rowId: call.id
//       leading: [{ label: L10n.tr("Call back"), icon: "phone", color: "#34C759", onTap: () => callBack() }]
//       trailing: [{ label: L10n.tr("Delete"), icon: "trash", color: "#FF3B30", onTap: () => remove(), noFullSwipe: true }]
//       CallRow { ... }
//   }
SwipeRow {
    id: row
    // [{label (translated), icon, color, onTap, noFullSwipe}]
    property var leading: []
    property var trailing: []
    default property alias content: body.data

    leadingCount: leading.length
    trailingCount: trailing.length
    firstLeadingFires: leading.length > 0 && !leading[0].noFullSwipe
    mirrored: LayoutMirroring.enabled

    // The first child's own size: children that fill the box must not size it in turn.
    implicitWidth: body.children.length > 0 ? body.children[0].implicitWidth : 0
    implicitHeight: body.children.length > 0 ? body.children[0].implicitHeight : 0
    clip: lifted

    readonly property var shownActions: stripLeading ? leading : trailing

    function run(action) {
        row.close()
        if (action && action.onTap)
            action.onTap()
    }

    // The buttons, behind the content.
    Row {
        id: strip
        objectName: "strip"
        visible: row.lifted
        LayoutMirroring.enabled: false
        layoutDirection: row.stripFromLeft ? Qt.LeftToRight : Qt.RightToLeft
        x: row.stripFromLeft ? -row.stripShift : row.width - width + row.stripShift
        height: row.height
        Repeater {
            model: row.lifted ? row.shownActions : []
            Item {
                id: slot
                required property var modelData
                required property int index
                readonly property var place: row.cells[index] ? row.cells[index] : ({ width: 0, buttonWidth: 0, buttonHeight: 0, showsIcon: false })
                width: place.width
                height: strip.height
                Behavior on width { NumberAnimation { duration: 160 } }

                AbstractButton {
                    id: button
                    objectName: "swipeAction"
                    anchors.centerIn: parent
                    width: slot.place.buttonWidth
                    height: slot.place.buttonHeight
                    Behavior on width { NumberAnimation { duration: 160 } }
                    Behavior on height { NumberAnimation { duration: 160 } }
                    padding: 0
                    focusPolicy: Qt.NoFocus
                    Accessible.name: slot.modelData.label
                    background: Rectangle {
                        radius: Math.min(width, height) / 2
                        color: slot.modelData.color
                        Rectangle {
                            anchors.fill: parent
                            radius: parent.radius
                            color: "black"
                            opacity: button.pressed ? 0.15 : 0
                        }
                    }
                    contentItem: Item {
                        KivoIcon {
                            anchors.centerIn: parent
                            visible: slot.place.showsIcon
                            name: slot.modelData.icon
                            size: 20
                            color: "white"
                        }
                    }
                    ToolTip.visible: hovered && slot.modelData.label !== undefined
                    ToolTip.delay: 600
                    ToolTip.text: slot.modelData.label ? slot.modelData.label : ""
                    onClicked: row.run(slot.modelData)
                }
            }
        }
    }

    // The content, moved along the reading direction, over the card it is lifted on.
    Item {
        id: moving
        x: row.mirrored ? -row.offset : row.offset
        width: row.width
        height: row.height

        Rectangle {
            anchors.fill: parent
            radius: 28
            color: KivoTheme.surfaceContainerHigh
            opacity: row.liftOpacity
            visible: opacity > 0
        }
        Item {
            id: body
            objectName: "content"
            anchors.fill: parent
        }
        // While open, a tap on the content shuts the row instead of reaching it.
        MouseArea {
            objectName: "shutLayer"
            anchors.fill: parent
            visible: row.isOpen
            hoverEnabled: true
            onClicked: row.close()
        }
    }

    DragHandler {
        id: drag
        enabled: row.leading.length + row.trailing.length > 0
        target: null
        yAxis.enabled: false
        onActiveChanged: {
            if (active) {
                row.begin()
                return
            }
            if (row.end(centroid.velocity.x))
                row.leading[0].onTap()
        }
        onTranslationChanged: if (active) row.move(translation.x)
    }
}
