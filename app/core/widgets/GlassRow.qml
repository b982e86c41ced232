import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme

// One row of a glass sheet: its content centred, a faint tint on hover and press, no ripple.
T.AbstractButton {
    id: row
    property real rowHeight: 40
    implicitHeight: rowHeight
    hoverEnabled: true
    padding: 0
    leftPadding: 16
    rightPadding: 16
    background: Rectangle {
        color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b,
                       row.down ? 0.08 : row.hovered ? 0.05 : 0)
    }
}
