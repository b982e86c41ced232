import QtQuick
import Kivo.Settings
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The About page: starting Kivo at login (shown once the host has said whether it does), the
// update check and the installed version.
SettingsPageFrame {
    id: page
    objectName: "aboutPage"
    title: "About"
    property AboutPageModel model: AboutPageModel {}

    Connections {
        target: page.model
        function onChecked(message) { KivoKit.showToast(page, message) }
    }

    SettingsSection {
        objectName: "startupSection"
        visible: page.model.loginKnown
        height: visible ? implicitHeight : 0
        title: "Startup"
        SettingsRow {
            objectName: "openAtLoginRow"
            title: "Open at login"
            subtitle: "Kivo starts in the system tray when you log in, so calls ring after a restart. Closing the window keeps it running there."
            tap: () => page.model.setOpenAtLogin(!page.model.openAtLogin)
            trailing: Component {
                KivoSwitch {
                    objectName: "openAtLoginSwitch"
                    checked: page.model.openAtLogin
                    Accessible.name: L10n.tr("Open at login")
                    change: on => page.model.setOpenAtLogin(on)
                }
            }
        }
    }

    SettingsSection {
        title: "Updates"
        SettingsRow {
            objectName: "checkUpdatesRow"
            title: "Check for updates"
            subtitle: page.model.updatesText
            trailing: Component {
                SettingsButton {
                    objectName: "checkNowButton"
                    label: "Check Now"
                    tap: () => page.model.checkForUpdates()
                }
            }
        }
        SettingsRow {
            objectName: "installedRow"
            title: "Installed"
            value: page.model.version
            // "1.0.0 (102)" is one text: the digit rules would give its build number Persian
            // digits beside a version that keeps Latin ones.
            valueVerbatim: true
        }
    }
}
