import QtQuick
import QtQuick.Shapes

// "*" and "#" of the keypad, drawn with rounded strokes so they sit on the digits' line
// whatever the font.
Shape {
    id: symbol
    property string symbol: "*"
    property color color: "white"
    readonly property real w: 26
    readonly property real h: 26
    readonly property real cx: w / 2
    readonly property real cy: h / 2
    width: w
    height: h

    // Three strokes through the centre at 90°, 150° and 210°.
    function starPoint(angle, sign) {
        const r = 0.36 * w
        const a = angle * Math.PI / 180
        return Qt.point(cx + sign * r * Math.cos(a), cy - sign * r * Math.sin(a))
    }

    ShapePath {
        strokeColor: symbol.color
        strokeWidth: 3.2
        capStyle: ShapePath.RoundCap
        fillColor: "transparent"
        PathMultiline {
            paths: symbol.symbol === "*"
                ? [[symbol.starPoint(90, 1), symbol.starPoint(90, -1)],
                   [symbol.starPoint(150, 1), symbol.starPoint(150, -1)],
                   [symbol.starPoint(210, 1), symbol.starPoint(210, -1)]]
                : [[Qt.point(symbol.cx - 0.42 * 0.4 * symbol.w + 2.5, symbol.cy - 0.4 * symbol.h),
                    Qt.point(symbol.cx - 0.42 * 0.4 * symbol.w - 2.5, symbol.cy + 0.4 * symbol.h)],
                   [Qt.point(symbol.cx + 0.42 * 0.4 * symbol.w + 2.5, symbol.cy - 0.4 * symbol.h),
                    Qt.point(symbol.cx + 0.42 * 0.4 * symbol.w - 2.5, symbol.cy + 0.4 * symbol.h)],
                   [Qt.point(symbol.cx - 0.4 * symbol.w, symbol.cy - 0.38 * 0.4 * symbol.h),
                    Qt.point(symbol.cx + 0.4 * symbol.w, symbol.cy - 0.38 * 0.4 * symbol.h)],
                   [Qt.point(symbol.cx - 0.4 * symbol.w, symbol.cy + 0.38 * 0.4 * symbol.h),
                    Qt.point(symbol.cx + 0.4 * symbol.w, symbol.cy + 0.38 * 0.4 * symbol.h)]]
        }
    }
}
