pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Theme
import Kivo.Widgets

// The twelve keys in four rows. Also the in-call keypad: it only reports which key went down
// (`digit`) and a long press of 0 (`plus`).
Column {
    id: grid
    property bool glass: false
    property color ink: KivoTheme.onSurface
    property bool darkGround: KivoTheme.dark
    property Item backdrop: KivoGlass.backdrop
    // Each row's height around its keys (the call screen packs them closer).
    property real rowHeight: 94
    property real keySize: 80
    signal digit(string key)
    signal plus()

    readonly property var rows: [
        [["1", ""], ["2", "ABC"], ["3", "DEF"]],
        [["4", "GHI"], ["5", "JKL"], ["6", "MNO"]],
        [["7", "PQRS"], ["8", "TUV"], ["9", "WXYZ"]],
        [["*", ""], ["0", "+"], ["#", ""]]
    ]
    width: 300
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Repeater {
        model: grid.rows
        Item {
            id: row
            required property var modelData
            width: grid.width
            height: grid.rowHeight
            Repeater {
                model: row.modelData
                KeypadKey {
                    required property var modelData
                    required property int index
                    width: grid.keySize
                    height: grid.keySize
                    y: (row.height - grid.keySize) / 2
                    x: (row.width - grid.keySize) * index / 2
                    character: modelData[0]
                    letters: modelData[1]
                    glass: grid.glass
                    ink: grid.ink
                    darkGround: grid.darkGround
                    backdrop: grid.backdrop
                    holdable: character === "0"
                    onPressed: grid.digit(character)
                    onHeld: grid.plus()
                }
            }
        }
    }
}
