import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.Calls
import Kivo.L10n
import Kivo.History

// One entry of the caller page framed as a row of its card: a call that opens in place (its
// line, number, length, call ID, recording and the voicemail left), or a conference that opens
// its room. `first` and `last` round the card's corners; the call in focus is tinted.
Item {
    id: row
    required property var entry
    required property CallerPageModel page
    property bool first: true
    property bool last: true
    property bool history: false

    readonly property bool room: entry.kind === "room"
    readonly property bool missed: !room && entry.missed
    readonly property color muted: KivoTheme.onSurfaceVariant
    readonly property real radius: 12
    width: parent ? parent.width : 0
    height: closed.height + (room ? 0 : openPart.height)
    clip: true
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: room ? entry.title + ", " + entry.line : entry.status + ", " + entry.time
    Keys.onReturnPressed: tap()
    Keys.onSpacePressed: tap()

    function tap() {
        if (room)
            page.openRoom(entry.id)
        else
            page.toggle(entry.id, history)
    }

    // The card: rounded at its first and last rows, tinted for the call in focus (one solid
    // colour, so the squared corners do not show through).
    Rectangle {
        anchors.fill: parent
        radius: row.radius
        color: row.entry.focused ? Qt.tint(KivoTheme.palette.groupedCell, Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g,
                                                                           KivoTheme.primary.b, 0.10))
                                 : KivoTheme.palette.groupedCell
        Rectangle {
            visible: !row.first
            width: parent.width; height: row.radius
            color: parent.color
        }
        Rectangle {
            visible: !row.last
            anchors.bottom: parent.bottom
            width: parent.width; height: row.radius
            color: parent.color
        }
    }
    Rectangle {
        visible: !row.first
        anchors.left: parent.left
        anchors.leftMargin: 56
        anchors.right: parent.right
        height: 0.5
        color: KivoTheme.palette.separator
    }

    Item {
        id: closed
        width: row.width
        height: 56
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            acceptedButtons: Qt.LeftButton
            onTapped: row.tap()
            onLongPressed: if (!row.room && row.entry.recorded) row.page.showRecording(row.entry.id)
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            acceptedButtons: Qt.RightButton
            onTapped: if (!row.room && row.entry.recorded) row.page.showRecording(row.entry.id)
        }
        Loader {
            id: lead
            anchors.left: parent.left
            anchors.leftMargin: 13
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: row.room ? faces : badge
        }
        Component {
            id: badge
            Rectangle {
                width: 30; height: 30; radius: 15
                color: row.missed ? Qt.rgba(KivoTheme.error.r, KivoTheme.error.g, KivoTheme.error.b, 0.14)
                                  : Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.07)
                SvgArt {
                    anchors.centerIn: parent
                    width: row.entry.iconSize; height: row.entry.iconSize
                    source: "qrc:/qt/qml/Kivo/History/icons/" + row.entry.icon + ".svg"
                    color: row.missed ? KivoTheme.error : row.muted
                }
            }
        }
        Component {
            id: faces
            StackedAvatars {
                objectName: "roomFaces"
                size: 30
                people: row.entry.people
            }
        }
        Column {
            anchors.left: parent.left
            anchors.leftMargin: 56
            anchors.right: trailing.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: row.room ? row.entry.title : row.entry.dated ? row.entry.status : row.entry.time
                horizontalAlignment: Text.AlignLeft
                font.family: KivoTheme.bodyLarge.font.family
                font.pixelSize: KivoTheme.scaled(KivoTheme.bodyLarge.size)
                font.weight: Font.DemiBold
                color: row.missed ? KivoTheme.error : KivoTheme.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                visible: text !== ""
                textFormat: Text.PlainText
                text: row.room ? row.entry.line : row.entry.dated ? row.entry.talkWords : row.entry.status
                horizontalAlignment: Text.AlignLeft
                font: KivoTheme.bodySmall.font
                color: row.missed && !row.entry.dated ? KivoTheme.error : row.muted
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            RecordingMark {
                anchors.verticalCenter: parent.verticalCenter
                visible: row.entry.recorded || row.entry.ai !== ""
                ai: row.entry.ai
                size: 16
            }
            SvgArt {
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.room && row.entry.voicemailId !== ""
                width: 16; height: 16
                source: "qrc:/qt/qml/Kivo/Widgets/icons/voicemail.svg"
                color: row.muted
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: row.room || row.entry.dated ? row.entry.time : row.entry.talk
                font.family: KivoTheme.bodySmall.font.family
                font.pixelSize: KivoTheme.scaled(12)
                color: row.muted
            }
            KivoIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron-forward"
                size: 14
                color: row.muted
                // Turned before it is mirrored: a quarter turn points it down either way.
                rotation: !row.room && row.entry.open ? 90 : 0
                transform: Scale { origin.x: 7; xScale: row.LayoutMirroring.enabled ? -1 : 1 }
                Behavior on rotation { NumberAnimation { duration: 200 } }
            }
        }
    }

    // Only a call opens in place.
    Loader {
        id: openPart
        anchors.top: closed.bottom
        width: row.width
        height: item ? item.height : 0
        active: !row.room
        sourceComponent: CallerEntryDetails {
            width: openPart.width
            entry: row.entry
            page: row.page
            shown: row.entry.open
        }
    }
}
