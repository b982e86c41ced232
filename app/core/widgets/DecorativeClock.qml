import QtQuick
import Kivo.Widgets

// The time of decorative motion (the living star, the call backgrounds, the rings of a call
// that rings), in seconds. Each tick redraws the whole window, and these drifts are slow: a
// tick need come only when what the clock drives has moved about a pixel, and never more than
// eight times a second. Give `pace` (the fastest the drawing moves, in pixels a second) and the
// clock steps on every 2nd to 16th beat of the one DecorativeBeat where that is enough; without
// it, on every beat. Clocks on one screen step together, so several still draw one frame a
// step. It stands still under reduced motion, while what it drives (its parent) is hidden and
// while its window is hidden or minimised, and goes on from there afterwards.
Item {
    id: clock
    property bool running: true
    property real pace: 0
    property real seconds: 0
    readonly property bool ticking: running && !KivoKit.reducedMotion && Window.window !== null
        && Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
        && (parent === null || parent.visible)
    readonly property int beatsPerStep: DecorativeBeat.beatsPerStep(pace)
    visible: false

    // How it is joined (0: not), and the beat of its last step.
    property int joined: 0
    property int lastBeat: 0
    function follow() {
        const wanted = ticking ? beatsPerStep : 0
        if (wanted === joined)
            return
        if (joined > 0)
            DecorativeBeat.leave(joined)
        joined = wanted
        lastBeat = DecorativeBeat.count
        if (joined > 0)
            DecorativeBeat.join(joined)
    }
    onTickingChanged: follow()
    onBeatsPerStepChanged: follow()
    Component.onCompleted: follow()
    Component.onDestruction: if (joined > 0) DecorativeBeat.leave(joined)

    Connections {
        target: DecorativeBeat
        enabled: clock.joined > 0
        function onBeat() {
            const now = DecorativeBeat.count
            if (now % clock.joined !== 0 || now === clock.lastBeat)
                return
            clock.seconds += (now - clock.lastBeat) * DecorativeBeat.seconds
            clock.lastBeat = now
        }
    }
}
