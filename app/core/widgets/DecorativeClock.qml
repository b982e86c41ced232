import QtQuick
import Kivo.Widgets

// The time of decorative motion (the living star, the call backgrounds), in seconds. Each
// tick redraws the whole window, and these drifts are slow: a few ticks a second move them
// by a pixel or two, where every frame would cost a core. It stands still under reduced
// motion and while its window is hidden or minimised, and goes on from there afterwards.
Item {
    id: clock
    property bool running: true
    property real ticksPerSecond: 8
    property real seconds: 0
    readonly property bool ticking: running && !KivoKit.reducedMotion && Window.window !== null
        && Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
    visible: false

    Timer {
        interval: Math.round(1000 / clock.ticksPerSecond)
        repeat: true
        running: clock.ticking
        onTriggered: clock.seconds += interval / 1000
    }
}
