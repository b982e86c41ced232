import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.LiquidTabs

// The navigation bar alone in a window, for driving with a real mouse: every pick is
// reported as "select N", and "settled" once the loupe has come to rest after a release.
Item {
    id: root
    width: 420
    height: 220
    property bool rightToLeft: false
    signal report(string line)
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    GlassBackdrop {
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#ff5f6d" }
                GradientStop { position: 1; color: "#47c9ff" }
            }
        }
    }

    GlassNavBar {
        id: nav
        objectName: "nav"
        x: 14
        y: 120
        width: root.width - 28
        items: [
            { icon: "voicemail", label: "Calls", badge: 0 },
            { icon: "person", label: "Contacts", badge: 0 },
            { icon: "dial-pad", label: "Keypad", badge: 0 },
            { icon: "bell", label: "Inbox", badge: 3 }
        ]
        index: 0
        onSelect: i => {
            index = i
            root.report("select " + i)
        }
    }

    // The loupe bar's state: it moves while the springs run.
    property Item motion: null
    Component.onCompleted: {
        const find = it => {
            if (it.objectName === "loupeTabBarState")
                return it
            for (let i = 0; i < it.children.length; ++i) {
                const f = find(it.children[i])
                if (f)
                    return f
            }
            return null
        }
        motion = find(nav)
    }
    function tell() {
        if (!motion.moving && !motion.touching)
            report("settled")
    }
    Connections {
        target: root.motion
        function onMovingChanged() { root.tell() }
        function onTouchingChanged() { root.tell() }
    }
}
