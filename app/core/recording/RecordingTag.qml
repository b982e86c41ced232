import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// A small fact of the recording sheet: an icon and a left-to-right text, with an optional
// trailing icon that makes it a button.
Item {
    id: tag
    property string icon
    property string trailing
    property string text
    signal tapped()
    implicitWidth: row.implicitWidth + 8
    implicitHeight: 22
    Accessible.role: trailing !== "" ? Accessible.Button : Accessible.StaticText
    Accessible.name: text

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, area.pressed ? 0.08 : 0)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        LayoutMirroring.enabled: false
        SvgArt {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            source: tag.icon
            color: KivoTheme.onSurfaceVariant
        }
        KivoText {
            anchors.verticalCenter: parent.verticalCenter
            text: tag.text
            textDirection: Qt.LeftToRight
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
        }
        SvgArt {
            anchors.verticalCenter: parent.verticalCenter
            visible: tag.trailing !== ""
            width: 12
            height: 12
            opacity: 0.7
            source: tag.trailing
            color: KivoTheme.onSurfaceVariant
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: tag.trailing !== ""
        cursorShape: Qt.PointingHandCursor
        onClicked: tag.tapped()
    }
}
