import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Kivo.Shell
import Kivo.Theme
import Kivo.L10n

// A round icon button of a section header: the icon in the header's text colour, a soft
// round highlight under the pointer, and its tooltip.
T.AbstractButton {
    id: button
    property string glyph
    property string tip
    implicitWidth: 40
    implicitHeight: 40
    padding: 0
    hoverEnabled: true
    Accessible.name: { L10n.language; return L10n.tr(button.tip) }

    Rectangle {
        z: -1
        anchors.centerIn: parent
        width: 36
        height: 36
        radius: 18
        color: KivoTheme.onSurface
        opacity: button.down ? 0.14 : button.hovered ? 0.07 : 0
    }
    Item {
        anchors.fill: parent
        ShellIcon {
            anchors.centerIn: parent
            name: button.glyph
            size: 22
            color: KivoTheme.onSurface
        }
    }
    ToolTip.visible: hovered && tip !== ""
    ToolTip.delay: 600
    ToolTip.text: { L10n.language; return L10n.tr(button.tip) }
}
