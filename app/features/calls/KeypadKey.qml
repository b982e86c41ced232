import QtQuick
import Kivo.Theme
import Kivo.L10n
import Kivo.Widgets

// One round key. It acts when the pointer goes down, so fast dialling never waits for a
// release; only 0 has a long press.
Item {
    id: key
    property string character
    property string letters
    property bool glass: false
    property bool holdable: false
    // The key's colour and whether it lies on a dark ground: the theme's, unless the key sits
    // on a surface of its own (the call screen is always dark).
    property color ink: KivoTheme.onSurface
    property bool darkGround: KivoTheme.dark
    // What the key's glass bends: the window's backdrop, or nothing on a surface of its own.
    property Item backdrop: KivoGlass.backdrop
    signal pressed()
    signal held()

    readonly property bool down: area.pressed
    width: 80
    height: 80
    scale: 1
    objectName: "key-" + (character === "*" ? "star" : character === "#" ? "hash" : character)

    Accessible.role: Accessible.Button
    Accessible.name: character
    Accessible.onPressAction: key.pressed()

    states: State {
        name: "down"
        when: key.down
        PropertyChanges { key.scale: 1.07 }
        PropertyChanges { pressLayer.opacity: 1 }
    }
    transitions: [
        Transition {
            to: "down"
            NumberAnimation { property: "scale"; duration: 90; easing.type: Easing.OutCubic }
            NumberAnimation { property: "opacity"; duration: 40 }
        },
        Transition {
            from: "down"
            NumberAnimation { property: "scale"; duration: 260; easing.type: Easing.OutBack }
            NumberAnimation { property: "opacity"; duration: 320 }
        }
    ]

    Loader {
        anchors.fill: parent
        active: key.glass
        sourceComponent: KivoLens { circle: true; radius: 22; touch: true; dark: key.darkGround; backdrop: key.backdrop }
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(key.ink.r, key.ink.g, key.ink.b, key.darkGround ? 0.17 : 0.07)
    }
    Rectangle {
        id: pressLayer
        anchors.fill: parent
        radius: width / 2
        opacity: 0
        color: Qt.rgba(key.ink.r, key.ink.g, key.ink.b, key.darkGround ? 0.26 : 0.14)
    }

    Column {
        anchors.centerIn: parent
        spacing: 1
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.max(digit.implicitWidth, 26)
            height: 36
            Text {
                id: digit
                textFormat: Text.PlainText
                anchors.centerIn: parent
                visible: key.character !== "*" && key.character !== "#"
                text: L10n.keypadPersian ? L10n.toPersianDigits(key.character) : key.character
                color: key.ink
                font.family: L10n.keypadPersian ? L10n.digitFontFamily : KivoTheme.bodyFamily
                font.pixelSize: KivoTheme.scaled(34)
                font.weight: Font.Normal
                lineHeight: 1.05
            }
            KeySymbol {
                anchors.centerIn: parent
                visible: !digit.visible
                symbol: key.character
                color: key.ink
            }
        }
        Text {
            textFormat: Text.PlainText
            anchors.horizontalCenter: parent.horizontalCenter
            visible: key.letters !== ""
            text: key.letters
            color: Qt.rgba(key.ink.r, key.ink.g, key.ink.b, 0.7)
            font.family: KivoTheme.bodyFamily
            font.pixelSize: KivoTheme.scaled(key.letters === "+" ? 14 : 10)
            font.weight: Font.DemiBold
            font.letterSpacing: 1.6
            lineHeight: key.letters === "+" ? 0.9 : 1
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onPressed: key.pressed()
        pressAndHoldInterval: 500
        onPressAndHold: if (key.holdable) key.held()
    }
}
