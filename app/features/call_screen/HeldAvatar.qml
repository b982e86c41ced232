import QtQuick
import Kivo.Widgets
import Kivo.CallScreen

// The caller's picture, turned grey and faded to 55 % while the call is held.
Item {
    id: root
    property real size: 128
    property bool held: false
    property string name
    property string number
    property string username
    property int version: 0
    width: size
    height: size

    property real grey: held ? 1 : 0
    Behavior on grey { NumberAnimation { duration: 300 } }
    opacity: 1 - 0.45 * grey
    // The software renderer runs no shader: there the fading alone shows the hold.
    layer.enabled: grey > 0 && !KivoKit.softwareRenderer
    layer.effect: GreyEffect { amount: root.grey }

    PersonAvatar {
        anchors.fill: parent
        size: root.size
        name: root.name
        number: root.number
        username: root.username
        version: root.version
    }
}
