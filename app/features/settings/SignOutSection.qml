import QtQuick
import Kivo.Settings
import Kivo.Widgets

// "Sign Out": straight to the settings' confirmation when no other device can be signed out,
// else a choice between this device and the others.
SettingsSection {
    id: section
    // The settings page's sign-out of this device.
    property var signOut: null

    property DevicesModel devices: DevicesModel {
        onFailed: text => KivoKit.showToast(section, text, { error: true })
        onToast: (text, kind) => KivoKit.showToast(section, text, kind)
    }

    function choose() {
        const n = devices.othersToSignOut
        if (n === 0) {
            if (signOut)
                signOut()
            return
        }
        KivoKit.showChoice(section, devices.signOutChoices(), "",
            "Signed-out devices stop ringing for calls until they are connected again.").then(choice => {
            if (choice === 1 && signOut)
                signOut()
            else if (choice === 2)
                devices.signOutOthers(n)
        })
    }

    SettingsRow {
        objectName: "signOut"
        title: "Sign Out"
        centered: true
        destructive: true
        tap: () => section.choose()
    }
}
