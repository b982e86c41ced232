import QtQuick
import QtQuick.Templates as T
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The filled button that completes a sheet ("Start", "Write SMS"), in the accent.
T.AbstractButton {
    id: button
    property string label
    readonly property var tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)

    implicitHeight: 36
    implicitWidth: caption.implicitWidth + 32
    focusPolicy: Qt.TabFocus
    Accessible.name: L10n.tr(label)
    background: Rectangle {
        radius: height / 2
        color: button.tint.fill
        opacity: button.pressed ? 0.8 : 1
    }
    contentItem: Item {
        KivoText {
            id: caption
            anchors.centerIn: parent
            text: button.label
            font.family: KivoTheme.bodyMedium.font.family
            font.pixelSize: KivoTheme.bodyMedium.font.pixelSize
            font.weight: Font.DemiBold
            color: button.tint.foreground
        }
    }
}
