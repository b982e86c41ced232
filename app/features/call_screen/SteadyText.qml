import QtQuick
import Kivo.Theme
import Kivo.L10n
import Kivo.CallScreen

// One line of text whose numbers keep every digit in a cell of the same width, so a running
// time does not jitter as it counts.
Row {
    id: line
    property string text
    property color color: "white"
    property real pixelSize: KivoTheme.scaled(16)
    property int weight: Font.Normal

    // Left to right, which the window's mirroring turns round in Persian; a number's own cells
    // are never mirrored.
    layoutDirection: Qt.LeftToRight
    FontMetrics {
        id: cell
        font.family: KivoTheme.bodyFamily
        font.pixelSize: line.pixelSize
        font.weight: line.weight
    }
    // The widest digit of either script sets the cell: a Persian zero is far narrower than
    // a three, and Latin digits show in Persian text too.
    readonly property real cellWidth: {
        let widest = 0
        for (const d of "0123456789۰۱۲۳۴۵۶۷۸۹")
            widest = Math.max(widest, cell.advanceWidth(d))
        return Math.ceil(widest)
    }

    // The items stay while the text keeps its shape: a running time that ticks only changes
    // the digits' texts, instead of building its runs anew every second.
    readonly property var runs: SteadyDigits.runs(line.text)
    Repeater {
        model: line.runs.length
        Item {
            id: run
            required property int index
            readonly property var part: line.runs[index] ?? ({ text: "", number: false })
            width: part.number ? digits.width : word.implicitWidth
            height: word.implicitHeight
            Text {
                id: word
                visible: !run.part.number
                text: run.part.number ? "0" : run.part.text
                color: line.color
                font: cell.font
                textFormat: Text.PlainText
            }
            Row {
                id: digits
                visible: run.part.number
                LayoutMirroring.enabled: false
                Repeater {
                    model: run.part.number ? run.part.text.length : 0
                    Text {
                        required property int index
                        textFormat: Text.PlainText
                        readonly property bool isDigit: text !== ":" && text !== "."
                        // From the font, not the item's own implicit width: these texts
                        // change in place, and a text asked for its size while it lays out
                        // anew reports a binding loop.
                        width: isDigit ? line.cellWidth : Math.ceil(cell.advanceWidth(text))
                        horizontalAlignment: Text.AlignHCenter
                        text: run.part.text.charAt(index)
                        color: line.color
                        font: cell.font
                    }
                }
            }
        }
    }
}
