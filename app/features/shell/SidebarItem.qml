import QtQuick
import QtQuick.Templates as T
import Kivo.Shell
import Kivo.Theme
import Kivo.L10n

// One section in the sidebar: its icon and label, highlighted while it is the one shown,
// with its count in an orange pill.
T.AbstractButton {
    id: item
    property int section
    property bool current: false
    property int badge: 0

    implicitHeight: 40
    hoverEnabled: true
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: { L10n.language; return L10n.tr(ShellLayout.label(section)) }

    Rectangle {
        z: -1
        anchors.fill: parent
        radius: 10
        color: item.current ? Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, KivoTheme.dark ? 0.22 : 0.12)
                            : Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b,
                                      item.down ? 0.10 : item.hovered ? 0.05 : 0)
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        width: parent.width - 24
        spacing: 12
        ShellIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: ShellLayout.icon(item.section, item.current)
            size: 20
            color: item.current ? KivoTheme.primary : KivoTheme.onSurfaceVariant
        }
        KivoText {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, item.width - 24 - 20 - 12 - (pill.visible ? pill.width + 12 : 0))
            text: ShellLayout.label(item.section)
            font: KivoTheme.type(item.current ? 600 : 400, KivoTheme.onSurface, 14.5, 1.3).font
            color: item.current ? KivoTheme.onSurface : KivoTheme.onSurfaceVariant
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        CountPill {
            id: pill
            anchors.verticalCenter: parent.verticalCenter
            count: item.badge
        }
    }
}
