import QtQuick
import Kivo.Widgets

// A tab's icon: a glyph of the kit's set by name, or any SVG by URL, recoloured.
SvgArt {
    property string name
    property real size: 22
    width: size
    height: size
    source: name === "" ? "" : (name.indexOf(":") >= 0 ? name : "qrc:/qt/qml/Kivo/Widgets/icons/" + name + ".svg")
}
