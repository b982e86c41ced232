import QtQuick
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The faces of who heard a recording: the first three overlapping, "+N" for the others.
Row {
    id: stack
    property var listeners: []
    property real size: 18
    visible: listeners.length > 0
    spacing: 3
    Accessible.role: Accessible.Button
    Accessible.name: L10n.tr("Heard by") + " " + listeners.map(l => l.name).join(", ")

    FaceRow {
        faces: stack.listeners.slice(0, 3)
        size: stack.size
        face: PersonAvatar {
            property var modelData
            property real diameter
            size: diameter
            name: modelData.name
            username: modelData.username
        }
    }
    KivoText {
        visible: stack.listeners.length > 3
        anchors.verticalCenter: parent.verticalCenter
        text: "+" + L10n.localDigits(String(stack.listeners.length - 3))
        font: KivoTheme.bodySmall.font
        color: KivoTheme.onSurfaceVariant
    }
}
