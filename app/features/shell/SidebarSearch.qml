import QtQuick
import QtQuick.Templates as T
import Kivo.Shell
import Kivo.Theme
import Kivo.L10n

// Looks like a search field and opens the global search.
T.AbstractButton {
    id: field
    objectName: "sidebarSearch"
    implicitHeight: 34
    hoverEnabled: true
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: { L10n.language; return L10n.tr("Search") }

    Rectangle {
        z: -1
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b,
                       field.down ? 0.12 : field.hovered ? 0.09 : 0.06)
    }

    Item {
        anchors.fill: parent
        Row {
            x: field.mirrored ? parent.width - width - 10 : 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ShellIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 16
                color: KivoTheme.onSurfaceVariant
            }
            KivoText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Search"
                font: KivoTheme.bodyMedium.font
                color: KivoTheme.onSurfaceVariant
            }
        }
        // The shortcut, as the keyboard shows it: always left to right.
        Text {
            x: field.mirrored ? 10 : parent.width - width - 10
            anchors.verticalCenter: parent.verticalCenter
            text: "Ctrl+K"
            textFormat: Text.PlainText
            font.family: KivoTheme.latinFamily
            font.pixelSize: KivoTheme.scaled(12)
            color: KivoTheme.outline
        }
    }
}
