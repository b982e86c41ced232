import QtQuick
import Kivo.Widgets
import Kivo.Theme

// The static brand mark.
SvgArt {
    id: root
    property real size: 26
    width: size
    height: size
    source: "qrc:/qt/qml/Kivo/Widgets/brand/" + KivoKit.kivoMarkAsset(size, KivoTheme.dark)
    Accessible.role: Accessible.Graphic
    Accessible.name: "Kivo"
}
