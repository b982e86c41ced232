import QtQuick
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// A section's notice while its data cannot be had: what is wrong and "Try again", floating
// over the bottom of the list it keeps showing. The text is English and translated here.
Item {
    id: notice
    property string text
    property bool busy: false
    property var retry: null
    // The widest the notice may grow; it is as wide as its text needs up to this.
    property real maxWidth: 520
    readonly property bool glass: KivoGlass.useLiquidGlass

    implicitWidth: Math.min(maxWidth, 14 + 18 + 10 + message.implicitWidth + 12 + retryButton.width + 10)
    implicitHeight: Math.max(52, message.height + 24)

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message.displayText

    Loader {
        anchors.fill: parent
        sourceComponent: notice.glass ? glassFace : plainFace
    }
    Component {
        id: glassFace
        LiquidPanel {
            radius: 20
            shadow: true
            tint: Qt.rgba(KivoTheme.surfaceContainerHigh.r, KivoTheme.surfaceContainerHigh.g,
                          KivoTheme.surfaceContainerHigh.b, 0.55)
        }
    }
    Component {
        id: plainFace
        Rectangle {
            radius: 20
            color: KivoTheme.surfaceContainerHigh
            border.width: 1
            border.color: KivoTheme.outlineVariant
        }
    }

    KivoIcon {
        id: mark
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "exclamation"
        size: 18
        color: "#ff9f0a"
    }
    KivoText {
        id: message
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: retryButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: notice.text
        color: KivoTheme.onSurface
        font: KivoTheme.bodyMedium.font
        // An address is one long word: it breaks where it must rather than run under the rest.
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    AlertCapsule {
        id: retryButton
        objectName: "troubleRetry"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: Math.max(96, contentItem.implicitWidth + leftPadding + rightPadding)
        enabled: !notice.busy
        opacity: enabled ? 1 : 0.5
        text: { L10n.language; return L10n.tr("Try again") }
        Accessible.name: text
        onClicked: if (notice.retry) notice.retry()
    }
}
