import QtQuick

// Turns its layer source grey by luminance (0.2126, 0.7152, 0.0722) as `amount` goes to 1.
ShaderEffect {
    property var source
    property real amount: 0
    fragmentShader: "qrc:/shaders/grey.frag.qsb"
}
