import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// A plain button of a settings page ("Sign out", "Check for updates"), stretched by its
// caller to the width of the page (it fits its label otherwise); without an `tap` (a
// function) it is disabled.
T.AbstractButton {
    id: button
    property var tap: null
    property string label

    enabled: typeof tap === "function"
    implicitHeight: 24
    implicitWidth: caption.implicitWidth + 22
    hoverEnabled: true
    padding: 0
    leftPadding: 11
    rightPadding: 11
    focusPolicy: Qt.TabFocus
    Accessible.name: L10n.tr(label)
    onClicked: if (enabled) tap()

    background: Rectangle {
        radius: 0.3 * button.height
        color: !button.enabled ? Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.05)
                               : KivoTheme.dark ? Qt.rgba(1, 1, 1, 0.13) : Qt.rgba(0, 0, 0, 0.06)
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: KivoTheme.onSurface
            opacity: button.enabled && (button.down || button.hovered || button.visualFocus) ? 0.08 : 0
        }
    }
    contentItem: KivoText {
        id: caption
        text: button.label
        font: KivoTheme.type(500, KivoTheme.onSurface, KivoTheme.bodyMedium.size, 1.3).font
        color: button.enabled ? KivoTheme.onSurface : Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.35)
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
