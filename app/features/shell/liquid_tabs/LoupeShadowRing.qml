import QtQuick

// The lifted loupe's shadow, reaching 60 beyond it on every side and drawn only outside it.
ShaderEffect {
    property real press: 0
    readonly property Item loupe: parent
    x: -60
    y: -60
    width: loupe.width + 120
    height: loupe.height + 120
    property size effectSize: Qt.size(width, height)
    property rect shape: Qt.rect(60, 60, loupe.width, loupe.height)
    property real strength: 0.10 * press
    // A blur of 30 as a gaussian's deviation.
    property real sigma: 30 * 0.57735 + 0.5
    fragmentShader: "qrc:/shaders/loupe_shadow.frag.qsb"
}
