import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Kivo.Shell
import Kivo.L10n

// A 32 px round button of the recording capsule.
T.AbstractButton {
    id: button
    property string glyph
    property string tip
    property color fill
    property color glyphColour
    implicitWidth: 32
    implicitHeight: 32
    padding: 0
    hoverEnabled: true
    Accessible.name: { L10n.language; return L10n.tr(button.tip) }
    Rectangle {
        z: -1
        anchors.fill: parent
        radius: 16
        color: button.fill
        opacity: button.down ? 0.8 : 1
    }
    Item {
        anchors.fill: parent
        ShellIcon {
            anchors.centerIn: parent
            size: 18
            name: button.glyph
            color: button.glyphColour
        }
    }
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: { L10n.language; return L10n.tr(button.tip) }
}
