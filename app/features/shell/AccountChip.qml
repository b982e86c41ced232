import QtQuick
import QtQuick.Templates as T
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// Who is signed in and whether the phone is ready, at the foot of the sidebar: the user's
// picture and name over the status line. A click opens the account menu above it.
T.AbstractButton {
    id: chip
    objectName: "accountChip"
    // The views the shell hosts (for the presence sheet).
    property ShellSlots slots: null
    property var openMenu: null

    AccountModel { id: account }
    Component { id: menuComponent; AccountMenu {} }

    readonly property alias model: account
    implicitHeight: 56
    hoverEnabled: true
    padding: 10
    Accessible.role: Accessible.Button
    Accessible.name: account.displayName

    Rectangle {
        z: -1
        anchors.fill: parent
        radius: 12
        color: KivoTheme.onSurface
        opacity: chip.down || chip.openMenu ? 0.10 : chip.hovered ? 0.06 : 0
    }

    Item {
        anchors.fill: parent
        anchors.margins: chip.padding
        PersonAvatar {
            id: face
            size: 34
            x: chip.mirrored ? parent.width - width : 0
            anchors.verticalCenter: parent.verticalCenter
            name: account.displayName
            username: account.username
            version: account.avatarVersion
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            x: chip.mirrored ? chevron.width + 8 : face.width + 10
            width: parent.width - face.width - 10 - chevron.width - 8
            KivoText {
                objectName: "chipName"
                width: parent.width
                text: account.displayName
                verbatim: true
                font: KivoTheme.type(600, KivoTheme.onSurface, 14, 1.3).font
                color: KivoTheme.onSurface
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Row {
                spacing: 6
                width: parent.width
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: account.statusColour
                }
                KivoText {
                    objectName: "chipStatus"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - 14)
                    text: account.statusText
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.onSurfaceVariant
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }
        ShellIcon {
            id: chevron
            x: chip.mirrored ? 0 : parent.width - width
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron-up-down"
            size: 16
            color: KivoTheme.onSurfaceVariant
        }
    }

    onClicked: {
        const window = chip.Window.window
        if (!window || openMenu)
            return
        const box = chip.mapToItem(window.contentItem, 0, 0, chip.width, chip.height)
        const menu = menuComponent.createObject(window.contentItem, { entries: account.menu, anchor: box })
        if (!menu)
            return
        openMenu = menu
        menu.chosen.connect(value => {
            // A choice made after the chip has gone away, or while it is hidden, does nothing.
            if (menu.ownerGone)
                return
            chip.openMenu = null
            if (value === "" || !chip.visible)
                return
            if (account.choose(value) === "statusSheet" && chip.slots)
                chip.slots.showStatusSheet(chip)
        })
        menu.open()
    }

    Component.onDestruction: {
        if (openMenu) {
            openMenu.ownerGone = true
            openMenu.close()
        }
    }

    Connections {
        target: account
        function onFailed(message) { KivoKit.showToast(chip, message, { error: true }) }
    }
}
