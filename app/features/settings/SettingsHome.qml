import QtQuick
import Kivo.Settings
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The home list of the settings: the account card, the presence status, and a row per page.
Column {
    id: list
    required property SettingsHomeModel model
    // Opens a page by id.
    property var openPage: null
    // The pages that exist (SettingsPages): a row without one is inert until its page is linked.
    property var signedInPages: null
    // The presence status row, from the settings' status part (none until it is linked).
    property Component statusSection: null
    width: parent ? parent.width : implicitWidth
    spacing: 0

    SettingsSection {
        SettingsRow {
            id: card
            objectName: "accountCard"
            title: list.model.displayName
            subtitle: list.model.subtitle
            icon: PersonAvatar {
                name: list.model.displayName
                username: list.model.username
                version: list.model.avatarVersion
                size: 40
            }
            trailing: SettingsChevron {}
            tap: () => list.openPage("account")
        }
    }

    Loader {
        width: parent.width
        active: list.statusSection !== null
        sourceComponent: list.statusSection
    }

    SettingsSection {
        Repeater {
            model: list.model.pages
            SettingsRow {
                id: pageRow
                required property var modelData
                objectName: "settingsRow-" + modelData.id
                title: modelData.title
                icon: SettingsIcon { icon: pageRow.modelData.icon; color: pageRow.modelData.colour }
                trailing: Row {
                    spacing: 6
                    SettingsBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: pageRow.modelData.badge > 0
                        count: pageRow.modelData.badge
                    }
                    SettingsChevron { anchors.verticalCenter: parent.verticalCenter }
                }
                tap: list.signedInPages && list.signedInPages.page(modelData.id) ? () => list.openPage(modelData.id) : null
            }
        }
    }
}
