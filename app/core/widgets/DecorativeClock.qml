import QtQuick
import Kivo.Widgets

// The time of decorative motion (the living star, the call backgrounds, the rings of a call
// that rings), in seconds. Each tick redraws the whole window, and these drifts are slow: eight
// ticks a second move them by a pixel or two, where every frame would cost a core. Every clock
// moves on the one DecorativeBeat, so that several on one screen still draw eight frames a
// second. It stands still under reduced motion and while its window is hidden or minimised,
// and goes on from there afterwards.
Item {
    id: clock
    property bool running: true
    property real seconds: 0
    readonly property bool ticking: running && !KivoKit.reducedMotion && Window.window !== null
        && Window.visibility !== Window.Hidden && Window.visibility !== Window.Minimized
    visible: false

    property bool joined: false
    function follow() {
        if (ticking === joined)
            return
        joined = ticking
        if (joined)
            DecorativeBeat.join()
        else
            DecorativeBeat.leave()
    }
    onTickingChanged: follow()
    Component.onCompleted: follow()
    Component.onDestruction: if (joined) DecorativeBeat.leave()

    Connections {
        target: DecorativeBeat
        enabled: clock.joined
        function onBeat() { clock.seconds += DecorativeBeat.seconds }
    }
}
