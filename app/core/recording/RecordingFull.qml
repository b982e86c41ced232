import QtQuick
import QtQuick.Controls
import Kivo.Recording
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The full player: the lanes with their playhead, the times, the sides and their share of the
// talk, and the controls (rate, previous, play, next); the engine's error under them.
Column {
    id: full
    required property RecordingPlayerModel player
    readonly property var tint: KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)
    readonly property color muted: KivoTheme.onSurfaceVariant
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property bool turns: player.twoLanes && player.hasTurns

    RecordingLanes {
        width: parent.width
        height: 132
        player: full.player
        playhead: true
    }
    Item { width: 1; height: 8 }
    Item {
        width: parent.width
        height: shown.implicitHeight
        KivoText {
            id: shown
            objectName: "fullShown"
            x: full.rtl ? parent.width - width : 0
            text: full.player.shownText
            font: KivoTheme.labelSmall.font
            color: full.muted
        }
        KivoText {
            objectName: "fullLeft"
            x: full.rtl ? 0 : parent.width - width
            text: full.player.leftText
            font: KivoTheme.labelSmall.font
            color: full.muted
        }
    }
    Item { visible: full.player.twoLanes; width: 1; height: 12 }
    RecordingChannels {
        visible: full.player.twoLanes
        width: parent.width
        player: full.player
        inColor: full.tint.fill
    }
    Item { visible: share.visible; width: 1; height: 8 }
    Column {
        id: share
        objectName: "talkShare"
        visible: full.player.twoLanes && full.player.inPercent >= 0
        width: parent.width
        spacing: 6
        Row {
            width: parent.width
            height: 5
            spacing: 2
            Rectangle {
                width: (parent.width - 2) * full.player.inFlex / (full.player.inFlex + full.player.outFlex)
                height: 5
                radius: 2.5
                color: full.tint.fill
            }
            Rectangle {
                width: (parent.width - 2) * full.player.outFlex / (full.player.inFlex + full.player.outFlex)
                height: 5
                radius: 2.5
                color: "#30B0C7"
            }
        }
        Item {
            width: parent.width
            height: inShare.implicitHeight
            KivoText {
                id: inShare
                x: full.rtl ? parent.width - width : 0
                text: full.player.inName + " " + L10n.localDigits(String(full.player.inPercent)) + "%"
                font: KivoTheme.labelSmall.font
                color: full.muted
            }
            KivoText {
                x: full.rtl ? 0 : parent.width - width
                text: full.player.outName + " " + L10n.localDigits(String(full.player.outPercent)) + "%"
                font: KivoTheme.labelSmall.font
                color: full.muted
            }
        }
    }
    Item { width: 1; height: 16 }
    Row {
        id: controls
        anchors.horizontalCenter: parent.horizontalCenter
        readonly property real gap: Math.max(4, (full.width - 56 * 2 - 44 * 2 - 68) / 4)
        spacing: gap
        height: 68

        Rectangle {
            objectName: "rateButton"
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            height: 30
            radius: 15
            enabled: full.player.ready
            opacity: enabled ? 1 : 0.4
            color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.07)
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: full.player.rateText
            Keys.onSpacePressed: full.player.cycleRate()
            KivoText {
                anchors.centerIn: parent
                text: L10n.localDigits(full.player.rateText)
                font.family: KivoTheme.bodyFamily
                font.pixelSize: KivoTheme.scaled(14)
                font.weight: Font.Bold
                color: KivoTheme.onSurface
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: full.player.cycleRate() }
        }
        RecordingSkipButton {
            objectName: "previousButton"
            anchors.verticalCenter: parent.verticalCenter
            enabled: full.player.ready
            icon: full.turns ? (full.rtl ? "skip-forward" : "skip-back") : (full.rtl ? "forward-15" : "back-15")
            tip: full.turns ? "Previous speaker" : "Back 15 seconds"
            onTapped: full.player.skip(false)
        }
        Rectangle {
            objectName: "playButton"
            width: 68
            height: 68
            radius: 34
            color: full.tint.fill
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: { L10n.language; return L10n.tr(full.player.playing ? "Pause" : "Play") }
            Keys.onSpacePressed: full.player.togglePlay()
            ActivitySpinner { anchors.centerIn: parent; visible: full.player.loading; radius: 12; color: full.tint.foreground }
            Repeater {
                model: ["play", "pause"]
                delegate: SvgArt {
                    required property string modelData
                    readonly property bool shown: !full.player.loading && (modelData === "pause") === full.player.playing
                    anchors.centerIn: parent
                    width: 38
                    height: 38
                    source: "qrc:/qt/qml/Kivo/Recording/icons/" + modelData + ".svg"
                    color: full.tint.foreground
                    opacity: shown ? 1 : 0
                    scale: shown ? 1 : 0.5
                    Behavior on opacity { NumberAnimation { duration: 160 } }
                    Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutBack } }
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: !full.player.loading
                cursorShape: Qt.PointingHandCursor
                onClicked: full.player.togglePlay()
            }
        }
        RecordingSkipButton {
            objectName: "nextButton"
            anchors.verticalCenter: parent.verticalCenter
            enabled: full.player.ready
            icon: full.turns ? (full.rtl ? "skip-back" : "skip-forward") : (full.rtl ? "back-15" : "forward-15")
            tip: full.turns ? "Next speaker" : "Forward 15 seconds"
            onTapped: full.player.skip(true)
        }
        Item { width: 56; height: 30 }
    }
    Item { visible: error.visible; width: 1; height: 12 }
    KivoText {
        id: error
        objectName: "playerError"
        visible: full.player.error !== ""
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: full.player.error
        font: KivoTheme.bodySmall.font
        color: KivoTheme.error
    }
    Item { visible: error.visible; width: 1; height: 8 }
    SettingsButton {
        objectName: "playerRetry"
        visible: error.visible
        anchors.horizontalCenter: parent.horizontalCenter
        label: { L10n.language; return L10n.tr("Try again") }
        tap: () => full.player.togglePlay()
    }
}
