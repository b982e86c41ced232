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
    property real pixelSize: 16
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

    Repeater {
        model: SteadyDigits.runs(line.text)
        Item {
            id: run
            required property var modelData
            width: modelData.number ? digits.width : word.implicitWidth
            height: word.implicitHeight
            Text {
                id: word
                visible: !run.modelData.number
                text: run.modelData.number ? "0" : run.modelData.text
                color: line.color
                font: cell.font
                textFormat: Text.PlainText
            }
            Row {
                id: digits
                visible: run.modelData.number
                LayoutMirroring.enabled: false
                Repeater {
                    model: run.modelData.number ? run.modelData.text.split("") : []
                    Text {
                        required property string modelData
                        textFormat: Text.PlainText
                        readonly property bool isDigit: modelData !== ":" && modelData !== "."
                        width: isDigit ? line.cellWidth : implicitWidth
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        color: line.color
                        font: cell.font
                    }
                }
            }
        }
    }
}
