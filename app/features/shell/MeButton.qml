import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Kivo.Navigation
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The user's picture, ending a section header in a narrow window; it opens the settings.
// The mark is the user's presence, or while they are available, whether the phone is ready.
// `compact`: the ring form of the glass capsule; else the picture with a dot. Signed out it
// takes no room.
T.AbstractButton {
    id: button
    objectName: "meButton"
    property bool compact: false
    // Whether the header wants it (a narrow window); it shows only while signed in.
    property bool allowed: true
    readonly property bool signedIn: account.signedIn
    readonly property real face: compact ? 32 : 34

    AccountModel { id: account }

    visible: allowed && account.signedIn
    implicitWidth: visible ? face + 10 : 0
    implicitHeight: visible ? face + 10 : 0
    padding: 5
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: { L10n.language; return L10n.tr("Settings") }
    onClicked: Navigation.show(AppSection.Settings)

    Rectangle {
        z: -1
        anchors.centerIn: parent
        width: 47.6
        height: 47.6
        radius: 23.8
        color: KivoTheme.onSurface
        opacity: button.down ? 0.12 : button.hovered ? 0.06 : 0
    }

    Item {
        anchors.fill: parent
        anchors.margins: button.padding
        // Ring form: the mark is a ring round a smaller picture.
        Rectangle {
            visible: button.compact
            anchors.centerIn: parent
            width: 32
            height: 32
            radius: 16
            color: "transparent"
            border.width: 2
            border.color: account.meColour
        }
        PersonAvatar {
            anchors.centerIn: parent
            size: button.compact ? 24 : 34
            name: account.displayName
            username: account.username
            version: account.avatarVersion
        }
        // Dot form: a dot at the bottom corner on the end side, just outside the picture.
        Rectangle {
            visible: !button.compact
            width: 12 + 4
            height: width
            radius: width / 2
            color: KivoTheme.surface
            x: (button.mirrored ? -1 : 34 - 12 + 1) - 2
            y: 34 - 12 + 1 - 2
            Rectangle {
                anchors.centerIn: parent
                width: 12
                height: 12
                radius: 6
                color: account.meColour
            }
        }
    }

    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: { L10n.language; return L10n.tr("Settings") }
}
