import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The on/off switch of the kit, glass or plain as the look is now. `change` (a function)
// receives the new value; the caller keeps `checked` in step. Without one the switch is
// disabled.
//
//   KivoSwitch { checked: settings.vibrate; change: on => settings.setVibrate(on) }
T.AbstractButton {
    id: control
    property var change: null
    readonly property bool glass: KivoGlass.useLiquidGlass

    checkable: false
    enabled: typeof change === "function"
    focusPolicy: Qt.TabFocus
    padding: 0
    implicitWidth: glass ? 63 * 0.72 : 46
    implicitHeight: glass ? 28 * 0.72 : 28
    opacity: enabled ? 1 : 0.5
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    onClicked: if (enabled) change(!checked)

    contentItem: Item {
        Loader {
            anchors.centerIn: parent
            sourceComponent: control.glass ? glassFace : plainFace
        }
    }

    // The glass kit's switch, 63 by 28, drawn at 0.72: a pill thumb that swells into clear
    // glass while it is held.
    Component {
        id: glassFace
        Item {
            width: 63
            height: 28
            scale: 0.72
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: control.checked ? "#34c759" : (KivoTheme.dark ? "#5c787880" : "#29787880")
                // On a white card the pale track and the white thumb need an edge to be seen.
                border.width: control.checked || KivoTheme.dark ? 0 : 1
                border.color: Qt.rgba(0, 0, 0, 0.08)
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            RectangularGlow {
                anchors.fill: thumb
                visible: !control.down
                glowRadius: 3
                spread: 0
                color: KivoTheme.dark ? "#26000000" : "#40000000"
                cornerRadius: thumb.radius + glowRadius
            }
            Rectangle {
                id: thumb
                width: 38
                height: 24
                radius: height / 2
                y: 2
                x: control.checked ? parent.width - width - 2 : 2
                scale: control.down ? 1.25 : 1
                color: control.down ? Qt.rgba(1, 1, 1, 0.3) : "white"
                border.width: control.down ? 1 : 0
                border.color: Qt.rgba(1, 1, 1, 0.9)
                Behavior on x { NumberAnimation { duration: 220; easing.type: Easing.OutBack; easing.overshoot: 1.2 } }
                Behavior on scale { NumberAnimation { duration: 160 } }
                Behavior on color { ColorAnimation { duration: 160 } }
            }
        }
    }

    // The platform's switch, 51 by 31, drawn to fit 46 by 28.
    Component {
        id: plainFace
        Item {
            width: 51
            height: 31
            scale: 46 / 51
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: control.checked ? KivoTheme.switchTrackOn : KivoTheme.switchTrackOff
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            RectangularGlow {
                anchors.fill: knob
                glowRadius: 4
                spread: 0
                color: "#30000000"
                cornerRadius: knob.radius + glowRadius
            }
            Rectangle {
                id: knob
                width: control.down ? 34 : 27
                height: 27
                radius: height / 2
                y: 2
                x: control.checked ? parent.width - width - 2 : 2
                color: "white"
                Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
                Behavior on width { NumberAnimation { duration: 150 } }
            }
        }
    }
}
