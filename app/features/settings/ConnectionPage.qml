import QtQuick
import QtQuick.Controls
import Kivo.Settings
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The Connection page: whether the lines are registered, the server's host, and the call
// engine's log, which unfolds below its row and follows new lines at the bottom.
SettingsPageFrame {
    id: page
    objectName: "connectionPage"
    title: "Connection"
    property ConnectionPageModel model: ConnectionPageModel {}
    property bool expanded: false

    SettingsSection {
        SettingsRow {
            objectName: "statusRow"
            title: "Status"
            value: page.model.status
            subtitle: page.model.statusError
        }
        SettingsRow {
            objectName: "serverRow"
            title: "Server"
            value: page.model.server
        }
        SettingsRow {
            objectName: "logRow"
            title: "Connection log"
            value: page.model.logCount
            tap: () => { page.expanded = !page.expanded }
            Accessible.description: L10n.tr(page.model.logCount)
            trailing: Component {
                Item {
                    implicitWidth: 6 + 12
                    implicitHeight: 12
                    KivoIcon {
                        x: LayoutMirroring.enabled ? 0 : 6
                        name: "chevron-forward"
                        size: 12
                        rotation: page.expanded ? -90 : 90
                        color: KivoTheme.onSurfaceVariant
                    }
                }
            }
        }
        Item {
            objectName: "logBox"
            visible: page.expanded
            width: parent.width
            height: visible ? 260 : 0
            ListView {
                id: lines
                objectName: "logLines"
                anchors.fill: parent
                anchors.margins: 12
                clip: true
                model: page.model.log
                boundsBehavior: Flickable.StopAtBounds
                // Opens at the newest line and stays there while lines come in.
                onCountChanged: positionViewAtEnd()
                onVisibleChanged: if (visible) positionViewAtEnd()
                delegate: TextEdit {
                    required property string modelData
                    width: lines.width
                    text: modelData
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    // A screen reader reads the line, not an empty field.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData
                    wrapMode: TextEdit.Wrap
                    font.family: "monospace"
                    font.pixelSize: KivoTheme.scaled(12)
                    color: KivoTheme.onSurface
                    selectionColor: KivoTheme.highlight
                    // The engine writes its log left to right in every language.
                    horizontalAlignment: TextEdit.AlignLeft
                    LayoutMirroring.enabled: false
                }
            }
        }
    }
}
