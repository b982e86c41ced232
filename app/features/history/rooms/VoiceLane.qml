import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// One voice of the room story: its face (a tap goes to its next turn), its lane of turns with
// the join and leave marks and the playhead (tap to seek, drag to scrub), and, when the voice
// has a track of its own among others, a speaker button that turns it off or on (hold, or a
// secondary click, to hear only this voice). A voice that is off is drawn faint.
Item {
    id: lane
    property var voice: ({})
    property real length: 0
    property real position: -1
    property color tint: KivoTheme.primary
    property bool actions: true
    property var you: ({ name: "", username: "", version: 0 })
    signal seek(real ms)
    signal scrub(real ms)
    signal scrubEnded()
    signal nextTurn()
    signal toggle()
    signal solo()

    readonly property bool heard: voice.heard !== false
    readonly property bool speaking: voice.speaking === true
    height: 40
    opacity: heard ? 1 : 0.4
    Behavior on opacity { NumberAnimation { duration: 200 } }

    Item {
        id: face
        width: 30
        height: 30
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        // The glow of a speaking voice: the tint at 0.45 fading out over 10 px around the ring,
        // a gradient that the software renderer draws as well (no blur effect there).
        Shape {
            id: glow
            objectName: "speakingGlow"
            readonly property real r: 15 + 10
            anchors.centerIn: parent
            width: 2 * r
            height: 2 * r
            opacity: lane.speaking ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
            ShapePath {
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: glow.r; centerY: glow.r; centerRadius: glow.r
                    focalX: glow.r; focalY: glow.r
                    GradientStop { position: 0; color: Qt.rgba(lane.tint.r, lane.tint.g, lane.tint.b, 0.45) }
                    GradientStop { position: 15 / 25; color: Qt.rgba(lane.tint.r, lane.tint.g, lane.tint.b, 0.45) }
                    GradientStop { position: 19 / 25; color: Qt.rgba(lane.tint.r, lane.tint.g, lane.tint.b, 0.16) }
                    GradientStop { position: 1; color: Qt.rgba(lane.tint.r, lane.tint.g, lane.tint.b, 0) }
                }
                PathAngleArc { centerX: glow.r; centerY: glow.r; radiusX: glow.r; radiusY: glow.r; startAngle: 0; sweepAngle: 360 }
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: 15
            color: "transparent"
            border.width: 2
            border.color: lane.speaking ? lane.tint : "transparent"
            Behavior on border.color { ColorAnimation { duration: 180 } }
        }
        PersonAvatar {
            anchors.centerIn: parent
            size: 26
            name: lane.voice.you ? lane.you.name : lane.voice.name
            number: lane.voice.you ? "" : lane.voice.number
            username: lane.voice.you ? lane.you.username : ""
            version: lane.voice.you ? lane.you.version : 0
        }
        HoverHandler { id: faceHover }
        ToolTip.visible: faceHover.hovered
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.localDigits(lane.voice.name) + L10n.partsSeparator + L10n.tr("Next turn") }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            enabled: lane.actions && lane.voice.turns && lane.voice.turns.length > 0
            onTapped: lane.nextTurn()
        }
    }
    LanePainter {
        id: painter
        objectName: "lanePainter"
        anchors.left: face.right
        anchors.leftMargin: 8
        anchors.right: speakerButton.visible ? speakerButton.left : parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 26
        turns: lane.voice.turns || []
        joined: lane.voice.joined === undefined ? -1 : lane.voice.joined
        leftAt: lane.voice.left === undefined ? -1 : lane.voice.left
        total: lane.length
        position: lane.position
        markColor: KivoTheme.onSurfaceVariant
        turnColor: lane.speaking ? lane.tint : KivoKit.monogramColors(lane.voice.name || "")[0]
        trackColor: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.06)
        playheadColor: KivoTheme.onSurface
        rightToLeft: lane.LayoutMirroring.enabled
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            enabled: lane.actions
            onTapped: point => lane.seek(painter.timeAt(point.position.x))
        }
        DragHandler {
            target: null
            enabled: lane.actions
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: active ? lane.scrub(painter.timeAt(centroid.position.x)) : lane.scrubEnded()
            onCentroidChanged: if (active) lane.scrub(painter.timeAt(centroid.position.x))
        }
    }
    AbstractButton {
        id: speakerButton
        objectName: "voiceToggle"
        visible: lane.actions && lane.voice.ownControls === true
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        Accessible.name: toolTipText
        readonly property string toolTipText: {
            L10n.language
            return L10n.tr(lane.heard ? "Turn this voice off" : "Turn this voice on") + "\n" + L10n.tr("Hold to hear only them")
        }
        ToolTip.visible: hovered && !pressed
        ToolTip.delay: 600
        ToolTip.text: toolTipText
        onClicked: lane.toggle()
        onPressAndHold: lane.solo()
        background: Rectangle {
            radius: 20
            color: speakerButton.hovered ? Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.08) : "transparent"
        }
        contentItem: Item {
            SvgArt {
                anchors.centerIn: parent
                width: 19
                height: 19
                source: "qrc:/qt/qml/Kivo/History/icons/"
                        + (!lane.heard ? "speaker-off" : (lane.voice.gain < 0.5 ? "speaker-low" : "speaker")) + ".svg"
                color: lane.heard ? lane.tint : KivoTheme.onSurfaceVariant
            }
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            acceptedButtons: Qt.RightButton
            onTapped: lane.solo()
        }
    }
}
