import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// A previous or next control of the full player: a 30 px glyph with its tooltip.
Item {
    id: button
    property string icon
    property string tip
    signal tapped()
    width: 44
    height: 44
    opacity: enabled ? 1 : 0.35
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: { L10n.language; return L10n.tr(tip) }
    Keys.onSpacePressed: tapped()

    SvgArt {
        anchors.centerIn: parent
        width: 30
        height: 30
        source: "qrc:/qt/qml/Kivo/Recording/icons/" + button.icon + ".svg"
        color: KivoTheme.onSurface
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tapped()
    }
    ToolTip.visible: area.containsMouse && tip !== ""
    ToolTip.delay: 600
    ToolTip.text: { L10n.language; return L10n.tr(tip) }
}
