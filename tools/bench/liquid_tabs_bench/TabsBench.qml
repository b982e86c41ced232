import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.LiquidTabs

// A narrow window with the navigation bar over a still backdrop. `drag(step)` moves a finger
// held on the loupe tab bar back and forth across it, one step a frame.
Item {
    id: root
    width: 420
    height: 240

    GlassBackdrop {
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#ff5f6d" }
                GradientStop { position: 0.5; color: "#ffc371" }
                GradientStop { position: 1; color: "#47c9ff" }
            }
        }
        Repeater {
            model: 18
            Rectangle {
                required property int index
                x: index * 24
                width: 10
                height: root.height
                color: index % 2 ? "#1d1d3a" : "#ffffff"
                opacity: 0.5
            }
        }
    }

    GlassNavBar {
        id: nav
        x: 14
        y: root.height - 56 - 10
        width: root.width - 28
        items: [
            { icon: "voicemail", label: "Calls", badge: 3 },
            { icon: "person", label: "Contacts", badge: 0 },
            { icon: "dial-pad", label: "Keypad", badge: 0 },
            { icon: "bell", label: "Inbox", badge: 120 }
        ]
        index: 0
        action: ({ icon: "search", label: "Search", tap: () => {} })
        onSelect: i => index = i
    }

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

    property real finger: 0
    property real direction: 1
    function press() {
        finger = 30
        motion.touchDown(finger)
    }
    function drag(step) {
        finger += direction * step
        if (finger > motion.width - 20 || finger < 20)
            direction = -direction
        motion.dragUpdate(finger)
    }
    function release() { motion.dragEnd(0) }
    readonly property bool lifted: motion !== null && motion.loupeVisible
}
