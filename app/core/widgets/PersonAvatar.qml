pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Widgets
import Qt5Compat.GraphicalEffects
import Kivo.Theme

// A person's round picture: their photo from the Kivo server, else an icon, else a
// monogram on the gradient of their name; with an optional presence dot.
Item {
    id: root
    property string name
    property string colorKey: ""     // what the monogram's colours come from; "": the name
    property real size: 40
    property string icon: ""         // a glyph of the kit's icon set shown in place of the monogram
    property bool glass: false
    property string username: ""
    property int version: 0
    property string presence: ""     // server name of the presence; "" for none
    property string number: ""

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    AvatarFace {
        id: face
        name: root.name
        colorKey: root.colorKey
        hasIcon: root.icon !== ""
        glass: root.glass
        username: root.username
        version: root.version
        number: root.number
        dark: KivoTheme.dark
        size: root.size
    }

    readonly property alias face: face

    // Glass avatars sit on frosted, slightly darkened glass: over a busy or bright backdrop
    // the white 5 % disc alone leaves white initials unreadable.
    KivoLens {
        anchors.fill: parent
        visible: root.glass
        circle: true
        frosted: true
        blur: 12
        ownFill: KivoTheme.dark ? Qt.rgba(0, 0, 0, 0.16) : Qt.rgba(0, 0, 0, 0.24)
    }

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: face.top }
            GradientStop { position: 1; color: face.bottom }
        }
    }

    KivoIcon {
        anchors.centerIn: parent
        visible: name !== ""
        name: root.icon !== "" ? root.icon : face.glyph
        size: root.size * (face.look === "number" && root.icon === "" && face.glyph === "person" ? 0.58 : 0.46)
        color: face.gradedGlyph ? face.glyphTop : "white"
        bottomColor: face.gradedGlyph ? face.glyphBottom : "transparent"
    }

    Text {
        id: monogramText
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -face.raise
        visible: face.monogram !== "" && root.icon === ""
        text: face.monogram
        textFormat: Text.PlainText
        color: "white"
        font.family: face.latinFont ? KivoTheme.latinFamily : KivoTheme.bodyFamily
        font.pixelSize: Math.max(1, face.fontSize) // fits its box: the initials fill the circle
        font.weight: face.fontWeight
        font.letterSpacing: face.letterSpacing
        lineHeight: 1.0
        maximumLineCount: 1
        // The software renderer runs no effect and would draw no initials at all.
        layer.enabled: visible && !KivoKit.softwareRenderer
        layer.effect: DropShadow {
            verticalOffset: 0.5
            radius: root.glass ? 3 : 2
            samples: root.glass ? 7 : 5
            color: root.glass ? "#59000000" : "#33000000"
        }
    }

    AvatarPhoto {
        anchors.fill: parent
        source: face.photo
    }

    Rectangle {
        anchors.fill: parent
        visible: face.hairline.a > 0
        color: "transparent"
        radius: width / 2
        border.width: 0.5
        border.color: face.hairline
    }

    GlassRim {
        anchors.fill: parent
        visible: root.glass
    }

    // The presence dot sits at the physical bottom right in both text directions.
    Rectangle {
        visible: root.presence !== "" && KivoKit.showsPresence(root.presence)
        width: root.size * 0.3
        height: width
        radius: width / 2
        x: root.width - width + 1
        y: root.height - height + 1
        color: KivoKit.presenceColor(root.presence)
        border.width: 2
        border.color: KivoTheme.surface
    }
}
