import QtQuick
import Kivo.Widgets

// A glyph of the shell's own icons (the sections, refresh, play, pause, clock), else of the
// kit's set, recoloured.
SvgArt {
    id: root
    property string name
    property real size: 24
    readonly property var own: ["call", "call-fill", "people", "people-fill", "inbox", "inbox-fill", "settings",
        "settings-fill", "refresh", "play", "pause", "clock"]
    width: size
    height: size
    color: "white"
    source: name === "" ? "" : (own.indexOf(name) >= 0 ? "qrc:/qt/qml/Kivo/Shell/icons/" : "qrc:/qt/qml/Kivo/Widgets/icons/")
                               + name + ".svg"
}
