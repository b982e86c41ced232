import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Kivo.CallScreen

// The wide layout's offer above the phone panel: nothing while no call runs elsewhere, else
// the capsule on glass, or on the palette's card colour edged with its separator.
Item {
    id: root
    property real insets: 0
    readonly property ContinueCallModel model: capsule.model
    visible: model.offered
    implicitHeight: model.offered ? 52 + 2 * insets : 0
    height: implicitHeight
    Accessible.role: Accessible.Grouping

    Item {
        anchors.fill: parent
        anchors.margins: root.insets
        LiquidPanel { anchors.fill: parent; radius: 26; visible: KivoGlass.useLiquidGlass }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            visible: !KivoGlass.useLiquidGlass
            color: KivoTheme.palette.surfaceHigh
            border.color: KivoTheme.palette.separator
        }
        ContinueCallCapsule {
            id: capsule
            anchors.fill: parent
            endInset: 10
        }
    }
}
