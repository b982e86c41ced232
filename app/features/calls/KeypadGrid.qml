pragma ComponentBehavior: Bound
import QtQuick

// The twelve keys in four rows. Also the in-call keypad: it only reports which key went down
// (`digit`) and a long press of 0 (`plus`).
Column {
    id: grid
    property bool glass: false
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
            height: 94
            Repeater {
                model: row.modelData
                KeypadKey {
                    required property var modelData
                    required property int index
                    y: 7
                    x: (row.width - 80) * index / 2
                    character: modelData[0]
                    letters: modelData[1]
                    glass: grid.glass
                    holdable: character === "0"
                    onPressed: grid.digit(character)
                    onHeld: grid.plus()
                }
            }
        }
    }
}
