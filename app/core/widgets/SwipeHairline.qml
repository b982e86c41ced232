import QtQuick
import Kivo.Widgets
import Kivo.Theme

// A row's separator that steps aside for a swiped row: it fades out inside a displaced row
// and above the row `nextRowId` names while that row is displaced.
//
//   SwipeHairline { show: index < count - 1; nextRowId: nextCall ? nextCall.id : undefined; CallRow { ... } }
Item {
    id: root
    property bool show: true
    property var nextRowId: undefined
    default property alias content: body.data

    // The first child's own size: children that fill the box must not size it in turn.
    implicitWidth: body.children.length > 0 ? body.children[0].implicitWidth : 0
    implicitHeight: body.children.length > 0 ? body.children[0].implicitHeight : 0

    readonly property bool hairlineVisible: show && !SwipeActions.lifted
        && (nextRowId === undefined || nextRowId === null || SwipeActions.liftedRow !== nextRowId)

    Item {
        id: body
        anchors.fill: parent
    }
    Rectangle {
        objectName: "hairline"
        visible: root.show
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        color: KivoTheme.outlineVariant
        opacity: root.hairlineVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
    }
}
