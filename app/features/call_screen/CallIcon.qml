import QtQuick
import Kivo.Widgets

// One glyph of the call views' icon set, recoloured.
SvgArt {
    property string name
    property real size: 24
    width: size
    height: size
    color: "white"
    source: name === "" ? "" : "qrc:/qt/qml/Kivo/CallScreen/icons/" + name + ".svg"
}
