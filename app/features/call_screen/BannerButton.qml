import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.CallScreen

// A small icon button of the banner: filled with the text colour while selected.
AbstractButton {
    id: button
    property string glyph
    property string label
    property bool selected: false
    property var tap: null
    enabled: typeof tap === "function"
    opacity: enabled ? 1 : 0.35
    implicitWidth: 32
    implicitHeight: 32
    focusPolicy: Qt.NoFocus
    onClicked: if (typeof button.tap === "function") button.tap()
    Accessible.name: label
    background: Rectangle {
        radius: width / 2
        color: button.selected ? KivoTheme.onSurface
             : Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, button.down ? 0.2 : 0.1)
    }
    contentItem: Item {
        CallIcon {
            anchors.centerIn: parent
            name: button.glyph
            size: 18
            color: button.selected ? KivoTheme.surface : KivoTheme.onSurface
        }
    }
}
