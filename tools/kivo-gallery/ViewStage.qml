import QtQuick
import Kivo.Theme
import Kivo.Widgets

// Holds one view of a fixture at the window's size, mirrored for a right-to-left language.
Item {
    id: stage
    property bool persian: false
    property url source
    readonly property Item view: loader.item
    LayoutMirroring.enabled: persian
    LayoutMirroring.childrenInherit: true

    // The window's surface, for views that leave their background to the screen around them;
    // as in the shell, it is what the glass of the view's sheets and bars bends.
    GlassBackdrop {
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            color: KivoTheme.surface
        }
    }
    Loader {
        id: loader
        anchors.fill: parent
        source: stage.source
    }
}
