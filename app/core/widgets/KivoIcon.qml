import QtQuick
import Kivo.Widgets

// One glyph of the kit's rounded icon set, recoloured.
SvgArt {
    id: root
    property string name
    property real size: 24
    width: size
    height: size
    color: "white"
    source: name === "" ? "" : "qrc:/qt/qml/Kivo/Widgets/icons/" + name + ".svg"
}
