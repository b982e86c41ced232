import QtQuick
import QtQuick.Layouts
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen

// The small always-on-top banner: the current call in one 72-point row, then a notice row,
// one row per held call and a row for a second call ringing in. After every layout it reports
// its height, so the window grows and shrinks with it.
DismissWhenEnded {
    id: banner
    objectName: "incomingBanner"
    property BannerModel model: BannerModel {
        dark: KivoTheme.dark
        reducedMotion: KivoKit.reducedMotion
    }
    // Where the height goes (the desktop coordinator's fitBanner) and how to open the window.
    property var fit: null
    property var openWindow: null
    readonly property color textColor: KivoTheme.onSurface
    readonly property color divider: Qt.rgba(textColor.r, textColor.g, textColor.b, 0.12)

    ended: model.ended
    onDismiss: model.dismiss()

    readonly property int reportedHeight: model.contentHeight
    onReportedHeightChanged: Qt.callLater(banner.report)
    Component.onCompleted: Qt.callLater(banner.report)
    function report() {
        if (banner.model.hasCall && banner.fit)
            banner.fit(banner.reportedHeight)
    }

    // The window around the banner is clear: the desktop shows past the card's rounded
    // corners, and its shadow falls into the margin the window leaves around it.
    property real shadowInset: 0
    readonly property real radius: 24
    Item {
        id: card
        objectName: "bannerCard"
        visible: banner.model.hasCall
        x: banner.shadowInset
        y: banner.shadowInset
        width: banner.width - 2 * banner.shadowInset
        // The rows' height: a window a moment taller than them while it shrinks stays clear
        // below the card, and one a moment shorter cuts it off.
        height: Math.max(0, Math.min(banner.height - 2 * banner.shadowInset, banner.reportedHeight))
        LiquidPanel {
            anchors.fill: parent
            visible: KivoGlass.useLiquidGlass
            radius: banner.radius
            shadow: banner.shadowInset > 0
            backdrop: null
        }
        PlainPanel {
            anchors.fill: parent
            visible: !KivoGlass.useLiquidGlass
            radius: banner.radius
            shadow: banner.shadowInset > 0
        }
        Rectangle {
            anchors.fill: parent
            radius: banner.radius
            color: KivoTheme.dark ? "#40000000" : "transparent"
        }
    }
    WindowDragArea {
        anchors.fill: parent
        zooms: false
    }

    property real pulse: 1
    SequentialAnimation on pulse {
        id: pulseAnimation
        running: banner.model.pulses
        loops: Animation.Infinite
        NumberAnimation { from: 1; to: 0.45; duration: 900; easing.type: Easing.InOutSine }
        NumberAnimation { from: 0.45; to: 1; duration: 900; easing.type: Easing.InOutSine }
        onRunningChanged: if (!running) banner.pulse = 1
    }

    Column {
        id: rows
        x: card.x
        y: card.y
        width: card.width
        visible: banner.model.hasCall

        // main row
        RowLayout {
            width: parent.width
            height: 72
            spacing: 10
            Item { Layout.preferredWidth: 2 }
            Loader {
                Layout.alignment: Qt.AlignVCenter
                sourceComponent: banner.model.inRoom ? cluster : avatar
            }
            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 1
                Row {
                    width: parent.width
                    spacing: 5
                    Rectangle {
                        visible: banner.model.inRoom && banner.model.roomRecording
                        width: 7; height: 7; radius: 3.5
                        anchors.verticalCenter: parent.verticalCenter
                        color: "#FF3B30"
                    }
                    // The words stay whole: faded with the pulse, the green of "Incoming call"
                    // went pale against the glass. The caller's picture pulses instead.
                    SteadyText {
                        text: banner.model.statusLine
                        color: banner.model.statusColor
                        pixelSize: KivoTheme.scaled(12)
                        weight: Font.DemiBold
                    }
                }
                KivoText {
                    horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                    font.family: KivoTheme.bodyFamily
                    width: parent.width
                    text: banner.model.name
                    color: banner.textColor
                    font.pixelSize: KivoTheme.scaled(15)
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                KivoText {
                    font.family: KivoTheme.bodyFamily
                    visible: banner.model.showsNumber
                    width: parent.width
                    textDirection: Qt.LeftToRight
                    horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                    text: banner.model.remoteNumber
                    color: Qt.rgba(banner.textColor.r, banner.textColor.g, banner.textColor.b, 0.6)
                    font.pixelSize: KivoTheme.scaled(12)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Row {
                visible: banner.model.ringingIn
                spacing: 12
                RoundCallButton { objectName: "bannerDecline"; fill: "#FF3B30"; glyph: "call-end"; label: "Decline"
                                  tap: () => banner.model.hangUp() }
                RoundCallButton { objectName: "bannerAnswer"; fill: "#34C759"; glyph: "phone"; label: "Answer"
                                  tap: () => banner.model.answer() }
            }
            Row {
                visible: !banner.model.ringingIn
                spacing: 4
                BannerButton {
                    objectName: "bannerMute"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: banner.model.muted ? "mic-off" : "mic"
                    label: banner.model.muted ? "Unmute" : "Mute"
                    selected: banner.model.muted
                    tap: banner.model.active ? () => banner.model.toggleMute() : null
                }
                BannerButton {
                    objectName: "bannerHold"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: banner.model.held ? "play" : "pause"
                    label: banner.model.held ? "Resume" : "Hold"
                    selected: banner.model.held
                    tap: banner.model.active ? () => banner.model.toggleHold() : null
                }
                BannerButton {
                    objectName: "bannerOpen"
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "expand"
                    label: "Open Kivo"
                    tap: !banner.model.ended && banner.openWindow ? () => banner.openWindow() : null
                }
                Item { width: 4; height: 1 }
                RoundCallButton {
                    objectName: "bannerHangUp"
                    fill: "#FF3B30"
                    glyph: "call-end"
                    label: "Hang up"
                    tap: banner.model.ended ? null : () => banner.model.hangUp()
                }
            }
            Item { Layout.preferredWidth: 4 }
        }

        // notice row
        Column {
            width: parent.width
            visible: banner.model.noticeRow
            Rectangle { x: 12; width: parent.width - 24; height: 1; color: banner.divider }
            Item {
                width: parent.width
                height: 40
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    width: parent.width - 24
                    spacing: 8
                    CallIcon { name: "info"; size: 16; color: banner.textColor; anchors.verticalCenter: parent.verticalCenter }
                    KivoText {
                        horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                        font.family: KivoTheme.bodyFamily
                        width: parent.width - 24
                        text: banner.model.notice
                        color: banner.textColor
                        font.pixelSize: KivoTheme.scaled(12)
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
            }
        }

        // held calls
        Repeater {
            model: banner.model.heldRows ? banner.model.heldCalls : []
            Column {
                id: heldRow
                required property var modelData
                required property int index
                width: rows.width
                Rectangle { x: 12; width: parent.width - 24; height: 1; color: banner.divider }
                RowLayout {
                    width: parent.width
                    height: 56
                    spacing: 8
                    Item { Layout.preferredWidth: 4 }
                    Rectangle {
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        radius: 18
                        color: Qt.rgba(banner.textColor.r, banner.textColor.g, banner.textColor.b, 0.12)
                        CallIcon { anchors.centerIn: parent; name: "pause"; size: 14; color: banner.textColor }
                    }
                    Column {
                        Layout.fillWidth: true
                        KivoText { horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft; font.family: KivoTheme.bodyFamily; width: parent.width; text: heldRow.modelData.name; color: banner.textColor
                                   font.pixelSize: KivoTheme.scaled(14); font.weight: Font.DemiBold; elide: Text.ElideRight; maximumLineCount: 1 }
                        KivoText { horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft; font.family: KivoTheme.bodyFamily; width: parent.width; text: heldRow.modelData.status; font.pixelSize: KivoTheme.scaled(12); elide: Text.ElideRight
                                   color: Qt.rgba(banner.textColor.r, banner.textColor.g, banner.textColor.b, 0.6); maximumLineCount: 1 }
                    }
                    BannerCapsule { visible: heldRow.modelData.canMerge; glyph: "merge"; label: "Merge"; tint: banner.textColor
                                    onClicked: banner.model.mergeHeld(heldRow.index) }
                    BannerCapsule { visible: heldRow.modelData.canSwap; glyph: "swap"; label: "Swap"; tint: banner.textColor
                                    onClicked: banner.model.swapHeld(heldRow.index) }
                    RoundCallButton { diameter: 30; fill: "#FF3B30"; glyph: "call-end"; label: "End"
                                      tap: () => banner.model.endHeld(heldRow.index) }
                    Item { Layout.preferredWidth: 4 }
                }
            }
        }

        // the second call ringing in
        Column {
            width: parent.width
            visible: banner.model.waitingRow
            Rectangle { x: 12; width: parent.width - 24; height: 1; color: banner.divider }
            Column {
                width: parent.width
                height: 104
                topPadding: 10
                spacing: 10
                Row {
                    x: 12
                    width: parent.width - 24
                    spacing: 10
                    PersonAvatar {
                        size: 36
                        name: banner.model.waiting.name ?? ""
                        number: banner.model.waiting.number ?? ""
                        opacity: banner.pulse
                    }
                    Column {
                        width: parent.width - 46
                        anchors.verticalCenter: parent.verticalCenter
                        KivoText {
                            horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                            font.family: KivoTheme.bodyFamily
                            width: parent.width
                            text: banner.model.waiting.subtitle ?? ""
                            color: banner.model.statusColor
                            font.pixelSize: KivoTheme.scaled(12)
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        KivoText {
                            horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                            font.family: KivoTheme.bodyFamily
                            width: parent.width
                            text: banner.model.waiting.name ?? ""
                            color: banner.textColor
                            font.pixelSize: KivoTheme.scaled(14)
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
                Row {
                    id: options
                    x: 12
                    width: parent.width - 24
                    spacing: 6
                    readonly property var answers: banner.model.waiting.answers ?? []
                    readonly property int plain: answers.filter(a => !a.hasColor).length
                    readonly property int coloured: answers.length - plain
                    Repeater {
                        model: options.answers
                        Loader {
                            id: option
                            required property var modelData
                            required property int index
                            sourceComponent: modelData.hasColor ? colouredOption : plainOption
                            Component {
                                id: plainOption
                                BannerOption {
                                    tint: banner.textColor
                                    glyph: option.modelData.icon
                                    label: option.modelData.label
                                    onClicked: banner.model.answerWaiting(option.index)
                                }
                            }
                            Component {
                                id: colouredOption
                                BannerCapsule {
                                    width: (options.width - options.plain * 30 - (options.answers.length - 1) * 6) / Math.max(1, options.coloured)
                                    height: 30
                                    glyph: option.modelData.icon
                                    label: option.modelData.label
                                    fill: option.modelData.color
                                    tint: "white"
                                    onClicked: banner.model.answerWaiting(option.index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: avatar
        PersonAvatar {
            size: 36
            name: banner.model.name
            number: banner.model.remoteNumber
            username: banner.model.username
            version: banner.model.avatarVersion
            opacity: banner.model.ringingIn ? banner.pulse : 1
        }
    }
    Component {
        id: cluster
        FaceCluster {
            size: 40
            faces: banner.model.roomPeople
            face: Component {
                PersonAvatar {
                    required property var modelData
                    required property real diameter
                    size: diameter
                    name: modelData.name
                    number: modelData.number
                }
            }
        }
    }
}
