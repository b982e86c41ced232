import QtQuick
import Kivo.LiquidTabs

// The loupe tab bar's two tab rows drawn by one shader over the rows' area (its parent):
// the platter and the plain row outside the loupe's shape, the selected row magnified inside
// it. A lifted loupe is drawn between the two parts, so that its glass bends only the bar.
ShaderEffect {
    enum Part { Both, Outside, Inside }
    property int part: LoupeRows.Both
    required property TabSelection selection
    required property var plainSource
    required property var selectedSource
    required property vector4d platterTint
    required property int count
    required property bool selectionShown

    readonly property real margin: 12
    x: -margin
    y: -margin
    width: parent.width + 2 * margin
    height: parent.height + 2 * margin
    property variant plainRow: plainSource
    property variant selectedRow: selectedSource
    property size areaSize: Qt.size(parent.width, parent.height)
    property rect mask: selection.maskRect
    property rect platter: selection.rect
    property vector4d platterColor: platterTint
    property real platterOpacity: selection.platterOpacity
    property point tintCentre: Qt.point(platter.x + platter.width / 2, platter.y + platter.height / 2)
    property real tintScale: selection.tintScale
    property real iconGrowth: selection.iconGrowth
    property real slot: parent.width / count
    property real tabCount: count
    property real shown: selectionShown ? 1 : 0
    property real outside: part === LoupeRows.Inside ? 0 : 1
    property real inside: part === LoupeRows.Outside ? 0 : 1
    fragmentShader: "qrc:/shaders/loupe_rows.frag.qsb"
}
