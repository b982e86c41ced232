import QtQuick
import QtQuick.Controls
import Kivo.L10n

// Three signal bars: 3 lit white (good), 2 orange (fair), 1 red (poor).
Item {
    id: bars
    property int quality: 0 // 0 good, 1 fair, 2 poor
    property string label
    readonly property int lit: 3 - quality
    readonly property color litColor: quality === 0 ? "white" : quality === 1 ? "#FF9F0A" : "#FF3B30"

    implicitWidth: 16
    implicitHeight: 13
    Accessible.name: label
    ToolTip.visible: hover.hovered
    ToolTip.text: label
    HoverHandler { id: hover }

    Repeater {
        model: 3
        Rectangle {
            required property int index
            x: index * 6
            width: 4
            height: 5 + 4 * index
            y: bars.height - height
            radius: 1.5
            color: index < bars.lit ? bars.litColor : Qt.rgba(1, 1, 1, 0.25)
            Behavior on color { ColorAnimation { duration: 300 } }
        }
    }
}
