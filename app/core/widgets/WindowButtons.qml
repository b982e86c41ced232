pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The window's close, minimise and zoom buttons (the window has no frame), across the strip
// it fills: each of the desktop's two sides at its own edge, mirrored in a right-to-left
// interface as the desktop mirrors its own. `sides` keeps one side only ("start", "end"),
// for a strip that covers only part of the window's top.
Item {
    id: root
    property string sides: "both"
    // The glyphs' colour: the theme's text, or white over a ground that is always dark.
    property color ink: KivoTheme.onSurface
    readonly property real buttonSize: 28
    readonly property real startWidth: start.width
    anchors.fill: parent

    function act(name) {
        const w = root.Window.window
        if (!w)
            return
        if (name === "close")
            w.close()
        else if (name === "minimize")
            w.showMinimized()
        else if (w.visibility === Window.Maximized)
            w.showNormal()
        else
            w.showMaximized()
    }

    Component {
        id: button
        AbstractButton {
            id: control
            required property string modelData
            readonly property bool closes: modelData === "close"
            objectName: "windowButton-" + modelData
            width: root.buttonSize
            height: root.buttonSize
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: {
                L10n.language
                return control.closes ? L10n.tr("Close") : control.modelData === "minimize" ? L10n.tr("Minimize") : L10n.tr("Zoom")
            }
            onClicked: root.act(modelData)
            background: Rectangle {
                x: (control.width - width) / 2
                y: (control.height - height) / 2
                width: 22
                height: 22
                radius: 11
                color: control.closes && control.hovered ? "#E5484D" : root.ink
                opacity: control.closes && control.hovered ? 1 : control.pressed ? 0.22 : control.hovered ? 0.14 : 0.08
            }
            contentItem: Item {
                KivoIcon {
                    anchors.centerIn: parent
                    name: control.modelData === "maximize" ? "zoom" : control.modelData
                    size: 14
                    color: control.closes && control.hovered ? "white" : root.ink
                }
            }
        }
    }

    Row {
        id: start
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Repeater {
            model: root.sides === "end" ? [] : KivoWindowButtons.start
            delegate: button
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Repeater {
            model: root.sides === "start" ? [] : KivoWindowButtons.end
            delegate: button
        }
    }
}
