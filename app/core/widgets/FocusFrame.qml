import QtQuick
import Kivo.Widgets
import Kivo.Theme

// The ring that marks the keyboard focus, one for the whole window: put it anywhere in the
// window once (the root view does); it follows the focus (see focus_frame.h).
FocusWatch {
    id: frame
    objectName: "focusFrame"
    visible: shown
    Accessible.ignored: true

    Rectangle {
        readonly property real gap: 2
        anchors.fill: parent
        anchors.margins: -(gap + border.width)
        radius: frame.targetRadius + gap + border.width
        color: "transparent"
        border.width: 2
        border.color: KivoTheme.primary
    }
}
