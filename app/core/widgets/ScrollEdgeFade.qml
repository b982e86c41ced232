import QtQuick
import Kivo.Theme

// The fade under a floating header while the list below is scrolled: the page's colour, solid
// all across the header (a row passing under it must not show beside the title), melting away
// below it. It never takes the pointer.
Item {
    id: root
    property bool shown: false
    property real headerHeight: 56
    property real topInset: 0      // the window's top safe area
    width: parent ? parent.width : 0
    height: topInset + headerHeight + 28
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 220 } }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(KivoTheme.surface.r, KivoTheme.surface.g, KivoTheme.surface.b, 1) }
            GradientStop {
                position: root.height > 0 ? (root.topInset + root.headerHeight) / root.height : 0.3
                color: Qt.rgba(KivoTheme.surface.r, KivoTheme.surface.g, KivoTheme.surface.b, 1)
            }
            GradientStop { position: 1; color: Qt.rgba(KivoTheme.surface.r, KivoTheme.surface.g, KivoTheme.surface.b, 0) }
        }
    }
}
