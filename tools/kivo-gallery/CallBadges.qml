import QtQuick
import Kivo.Calls
import Kivo.Theme

// The line badges: every row of the tag palette, a long label cut short, Persian and Latin
// digits side by side; always left to right.
Column {
    spacing: 10
    padding: 24
    Repeater {
        model: [
            {label: "Office", colorIndex: 0, number: "02191001001"},
            {label: "Sales", colorIndex: 1, number: "02191001009"},
            {label: "·4567", colorIndex: 2, number: "09121234567"},
            {label: "12345678", colorIndex: 3, number: "12345678"},
            {label: "Reception desk phone downstairs", colorIndex: 4, number: "150"},
            {label: "Support", colorIndex: 5, number: "02191001002"},
            {label: "Warehouse", colorIndex: 6, number: "02191001003"}
        ]
        LineBadge {
            required property var modelData
            tag: modelData
        }
    }
}
