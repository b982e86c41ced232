import QtQuick
import Kivo.Navigation
import Kivo.Shell
import Kivo.Theme

// The narrow layout's settings, sliding in over the sections from the end side: the settings
// view on the window's ground, with its back control, casting a shadow while it moves.
Rectangle {
    id: panel
    objectName: "settingsPanel"
    required property HomeModel model
    required property ShellSlots slots
    // The slide: 0 closed, 1 open; -1 right to left.
    property real v: 0
    property real dir: 1

    // The window's ground: its surface under the same faint wash of the accent at the top.
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, 0.05) }
            GradientStop { position: 0.6; color: "transparent" }
        }
    }

    FloatingNav {
        anchors.fill: parent
        clearance: 0
        SectionHost {
            anchors.fill: parent
            model: panel.model
            slots: panel.slots
            section: AppSection.Settings
            backAction: function () { panel.model.back() }
        }
    }

    Rectangle {
        visible: panel.v > 0 && panel.v < 1
        width: 24
        height: parent.height
        x: panel.dir > 0 ? -width : parent.width
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: panel.dir > 0 ? "#00000000" : "#40000000" }
            GradientStop { position: 1; color: panel.dir > 0 ? "#40000000" : "#00000000" }
        }
    }
}
