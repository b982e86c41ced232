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
        onToast: (text, kind) => KivoKit.showToast(section, text, { busy: kind === "busy", error: kind === "error" })
    }

    function choose() {
        const n = devices.othersToSignOut
        if (n === 0) {
            if (signOut)
                signOut()
            return
        }
        KivoKit.showChoice(section, [
            { label: "Sign Out of This Device", value: "this", destructive: true },
            { label: n === 1 ? "Sign Out of the Other Device" : "Sign Out of " + n + " Other Devices", value: "others", destructive: true }
        ], "", "Signed-out devices stop ringing for calls until they are connected again.").then(choice => {
            if (choice === "this" && signOut)
                signOut()
            else if (choice === "others")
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
