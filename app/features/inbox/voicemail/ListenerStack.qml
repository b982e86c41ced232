import QtQuick
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The faces of who heard a recording: the first three overlapping, "+N" for the others. A tap
// lists them all, with when each heard it. `listeners` are {name, username, version, when}.
Row {
    id: stack
    property var listeners: []
    property real size: 18
    visible: listeners.length > 0
    spacing: 3
    activeFocusOnTab: visible
    Accessible.role: Accessible.Button
    Accessible.name: L10n.tr("Heard by") + " " + listeners.map(l => l.name).join(", ")
    Accessible.onPressAction: open()
    Keys.onSpacePressed: open()
    Keys.onReturnPressed: open()

    function open() { KivoKit.showGlassSheet(stack, heardBy) }
    Component {
        id: heardBy
        PeopleSheet {
            objectName: "heardBySheet"
            title: "Heard by"
            people: stack.listeners
            faceSize: 32
            whenBelow: true
        }
    }

    FaceRow {
        faces: stack.listeners.slice(0, 3)
        size: stack.size
        face: PersonAvatar {
            property var modelData
            property real diameter
            size: diameter
            name: modelData.name
            username: modelData.username
            version: modelData.version
        }
    }
    KivoText {
        visible: stack.listeners.length > 3
        anchors.verticalCenter: parent.verticalCenter
        text: "+" + L10n.localDigits(String(stack.listeners.length - 3))
        font: KivoTheme.bodySmall.font
        color: KivoTheme.onSurfaceVariant
    }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: stack.open() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
