import QtQuick
import Kivo.Recording
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// Which side of the call is heard: "Both" (when the mixed recording exists), then each side
// with the dot of its lane's colour.
Rectangle {
    id: selector
    required property RecordingPlayerModel player
    required property color inColor
    readonly property color outColor: "#30B0C7"
    readonly property var segments: {
        L10n.language
        const all = []
        if (player.hasMixed)
            all.push({ channel: "mixed", label: L10n.tr("Both"), dot: KivoTheme.onSurface })
        all.push({ channel: "in", label: player.inName, dot: inColor })
        all.push({ channel: "out", label: player.outName, dot: outColor })
        return all
    }
    objectName: "recordingChannels"
    implicitHeight: 36
    radius: height / 2
    color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.06)

    Row {
        anchors.fill: parent
        anchors.margins: 3
        Repeater {
            model: selector.segments
            delegate: Rectangle {
                id: segment
                required property var modelData
                readonly property bool selected: selector.player.channel === modelData.channel
                readonly property real share: modelData.channel === "mixed" ? 0.14 : 0.24
                objectName: "channel-" + modelData.channel
                width: parent.width / selector.segments.length
                height: parent.height
                radius: height / 2
                color: selected ? Qt.rgba(modelData.dot.r, modelData.dot.g, modelData.dot.b, share) : "transparent"
                Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.label
                Accessible.checked: selected
                Keys.onSpacePressed: selector.player.switchChannel(modelData.channel)

                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    SvgArt {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: segment.modelData.channel === "mixed"
                        width: 16
                        height: 16
                        source: "qrc:/qt/qml/Kivo/Recording/icons/headphones.svg"
                        color: segment.selected ? KivoTheme.onSurface : KivoTheme.onSurfaceVariant
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: segment.modelData.channel !== "mixed"
                        width: 9
                        height: 9
                        radius: 4.5
                        color: segment.modelData.dot
                    }
                    KivoText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, segment.width - 32)
                        text: segment.modelData.label
                        elide: Text.ElideRight
                        font.family: KivoTheme.bodyFamily
                        font.pixelSize: KivoTheme.scaled(13)
                        font.weight: segment.selected ? Font.Bold : Font.Medium
                        color: segment.selected ? KivoTheme.onSurface : KivoTheme.onSurfaceVariant
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !segment.selected && selector.player.ready
                    cursorShape: Qt.PointingHandCursor
                    onClicked: selector.player.switchChannel(segment.modelData.channel)
                }
            }
        }
    }
}
