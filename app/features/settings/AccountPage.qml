import QtQuick
import Kivo.Settings
import Kivo.Widgets

// The account page: the profile, the signed-in devices and "Sign Out", which signs this device
// out after a confirmation.
Column {
    id: page
    width: parent ? parent.width : implicitWidth
    spacing: 0

    SettingsHomeModel { id: session }

    ProfileView { width: parent.width }
    DevicesSections { width: parent.width }
    SignOutSection {
        width: parent.width
        signOut: () => KivoKit.confirmAction(page, "Sign out?",
            "This device is removed from your account. Connect it again to use Kivo here.", "Sign out").then(yes => {
            if (yes)
                session.signOut()
        })
    }
}
