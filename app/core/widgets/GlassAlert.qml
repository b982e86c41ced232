import QtQuick
import QtQuick.Layouts
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The confirmation alert in glass: title, message and two answers, "Cancel" on the start
// side. `progress` (0..1, eased) fades the content in as the glass strengthens.
LiquidPanel {
    id: alert
    property string title
    property string message
    property string actionLabel
    property real progress: 1
    signal answered(bool yes)

    radius: 28
    shadow: true
    amount: 0.4
    blur: 18
    strength: progress
    implicitWidth: 268
    implicitHeight: column.implicitHeight + 24 + 18

    ColumnLayout {
        id: column
        opacity: alert.progress
        spacing: 0
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 24 }

        KivoText {
            Layout.fillWidth: true
            text: alert.title
            font: KivoTheme.type(600, KivoTheme.onSurface, 15, 1.3).font
            color: KivoTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        KivoText {
            id: messageText
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: alert.message !== ""
            text: alert.message
            font: KivoTheme.type(400, KivoTheme.onSurfaceVariant, 13, 1.45).font
            lineHeight: Math.max(1, 1.45 * font.pixelSize / metrics.height)
            FontMetrics { id: metrics; font: messageText.font }
            color: KivoTheme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 24
            spacing: 12
            AlertCapsule {
                objectName: "cancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Cancel"
                weight: 500
                onClicked: alert.answered(false)
            }
            AlertCapsule {
                objectName: "confirm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: alert.actionLabel
                weight: 600
                labelColor: "#ff3b30"
                onClicked: alert.answered(true)
            }
        }
    }
}
