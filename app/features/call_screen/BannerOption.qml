import QtQuick
import QtQuick.Controls
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen

// A round answer option of the banner's waiting row without a colour of its own.
AbstractButton {
    id: option
    property string glyph
    property string label
    property color tint: KivoTheme.onSurface
    implicitWidth: 30
    implicitHeight: 30
    focusPolicy: Qt.NoFocus
    Accessible.name: { L10n.language; return L10n.tr(option.label) }
    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(option.tint.r, option.tint.g, option.tint.b, option.down ? 0.22 : 0.12)
    }
    contentItem: Item {
        CallIcon { anchors.centerIn: parent; name: option.glyph; size: 16; color: option.tint }
    }
}
