import QtQuick
import Kivo.Widgets

// A glyph of the Inbox's own icons, else of the kit's set, recoloured.
SvgArt {
    property string name
    property real size: 24
    readonly property var own: ["play", "pause", "inbox", "people", "search-off", "phone"]
    width: size
    height: size
    color: "white"
    source: name === "" ? "" : (own.indexOf(name) >= 0 ? "qrc:/qt/qml/Kivo/Inbox/icons/" : "qrc:/qt/qml/Kivo/Widgets/icons/")
                               + name + ".svg"
}
