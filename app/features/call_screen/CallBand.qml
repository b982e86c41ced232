import QtQuick
import QtQuick.Layouts
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n
import Kivo.CallScreen

// The column above the caller: the call notice, one band per other call and the waiting call.
// Bands grow in and out in 260 ms as they come and go (a held call's band, taken away with its
// call, leaves a gap that closes as fast).
Item {
    id: root
    required property CallScreenModel model
    property bool glass: false

    implicitHeight: column.implicitHeight
    // Bands that come and go slide in; the column as the screen first shows it does not.
    property bool shown: false
    Component.onCompleted: {
        height = implicitHeight
        shown = true
    }
    // Growing follows the bands at once; shrinking closes the gap over the same time.
    onImplicitHeightChanged: {
        if (shown && implicitHeight < height) {
            shrink.to = implicitHeight
            shrink.restart()
        } else {
            shrink.stop()
            height = implicitHeight
        }
    }
    NumberAnimation { id: shrink; target: root; property: "height"; duration: 260; easing.type: Easing.OutCubic }

    Column {
        id: column
        width: parent.width
        spacing: 8

        GlassBand {
            width: parent.width
            present: root.model.notice !== ""
            animated: root.shown
            glass: root.glass
            implicitHeight: Math.max(40, noticeText.implicitHeight + 20)
            Row {
                width: parent.width
                spacing: 8
                anchors.verticalCenter: parent.verticalCenter
                CallIcon { name: "info"; size: 16; anchors.verticalCenter: parent.verticalCenter }
                KivoText {
                    horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                    font.family: KivoTheme.bodyFamily
                    id: noticeText
                    width: parent.width - 24
                    text: root.model.notice
                    color: "white"
                    font.pixelSize: KivoTheme.scaled(13)
                    wrapMode: Text.Wrap
                }
            }
        }

        Repeater {
            model: root.model.heldCalls
            GlassBand {
                id: other
                required property var modelData
                required property int index
                width: column.width
                animated: root.shown
                glass: root.glass
                implicitHeight: 56
                RowLayout {
                    anchors.fill: parent
                    spacing: 10
                    Rectangle {
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        radius: 18
                        color: Qt.rgba(1, 1, 1, 0.14)
                        CallIcon { anchors.centerIn: parent; name: "pause"; size: 16 }
                    }
                    Column {
                        Layout.fillWidth: true
                        KivoText {
                            horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                            font.family: KivoTheme.bodyFamily
                            width: parent.width
                            text: other.modelData.name
                            color: "white"
                            font.pixelSize: KivoTheme.scaled(15)
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        KivoText {
                            horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                            font.family: KivoTheme.bodyFamily
                            width: parent.width
                            text: other.modelData.status
                            color: "#C9CBE6"
                            font.pixelSize: KivoTheme.scaled(12)
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    CapsuleButton {
                        visible: other.modelData.canMerge
                        glass: root.glass
                        glyph: "merge"
                        label: "Merge"
                        tap: () => root.model.mergeHeld(other.index)
                    }
                    CapsuleButton {
                        visible: other.modelData.canSwap
                        glass: root.glass
                        glyph: "swap"
                        label: "Swap"
                        tap: () => root.model.swapHeld(other.index)
                    }
                }
            }
        }

        GlassBand {
            width: parent.width
            present: root.model.hasWaiting
            animated: root.shown
            glass: root.glass
            implicitHeight: 76
            RowLayout {
                anchors.fill: parent
                spacing: 10
                RingingAvatar {
                    name: root.model.waiting.name ?? ""
                    number: root.model.waiting.number ?? ""
                }
                Column {
                    Layout.fillWidth: true
                    KivoText {
                        horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                        font.family: KivoTheme.bodyFamily
                        width: parent.width
                        text: root.model.waiting.name ?? ""
                        color: "white"
                        font.pixelSize: KivoTheme.scaled(19)
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Row {
                        width: parent.width
                        spacing: 4
                        CallIcon { name: "phone-incoming"; size: 13; color: "#34C759"; anchors.verticalCenter: parent.verticalCenter }
                        KivoText {
                            horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                            font.family: KivoTheme.bodyFamily
                            width: parent.width - 17
                            text: root.model.waiting.subtitle ?? ""
                            color: "#C9CBE6"
                            font.pixelSize: KivoTheme.scaled(13)
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }
}
