import QtQuick

// The curl at the bottom corner of a run's last bubble, at the right or the left.
Canvas {
    id: tail
    property color paint
    property bool atRight: true
    width: 24
    height: 18
    onPaintChanged: requestPaint()
    onAtRightChanged: requestPaint()
    onVisibleChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        if (!tail.atRight) { ctx.translate(24, 0); ctx.scale(-1, 1); }
        ctx.fillStyle = paint;
        ctx.beginPath();
        ctx.moveTo(0, 0);
        ctx.lineTo(16, 0);
        ctx.bezierCurveTo(16, 10, 18, 14.5, 22, 16);
        ctx.quadraticCurveTo(15, 16, 10, 12.8);
        ctx.quadraticCurveTo(6, 16, 0, 16);
        ctx.closePath();
        ctx.fill();
    }
}
