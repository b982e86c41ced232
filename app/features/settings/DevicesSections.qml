import QtQuick
import Kivo.Settings
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// This device, the other signed-in devices with their details and sign-out, and "Add a device".
Column {
    id: sections
    objectName: "devicesSections"
    width: parent ? parent.width : implicitWidth
    visible: devices.signedIn
    spacing: 0

    property DevicesModel devices: DevicesModel {
        onFailed: text => KivoKit.showToast(sections, text, { error: true })
        onToast: (text, kind) => KivoKit.showToast(sections, text, kind)
    }

    function showDetails(id) {
        const d = devices.details(id)
        if (!d.title)
            return
        const action = d.signOut ? { label: "Sign out of this device", value: 1, destructive: true }
                                 : { label: "OK", value: 0 }
        KivoKit.showChoice(sections, [action], d.title, d.message).then(choice => {
            if (choice === 1)
                devices.signOutDevice(id)
        })
    }
    function add() {
        const refusal = devices.addRefusal()
        if (refusal !== "") {
            KivoKit.showToast(sections, refusal, { error: true })
            return
        }
        KivoKit.showGlassSheet(sections, addSheet).then(name => {
            if (name)
                KivoKit.showToast(sections, devices.signedInText(name), {})
        })
    }

    Component {
        id: addSheet
        AddDeviceSheet { knownIds: sections.devices.knownIds() }
    }

    SettingsSection {
        visible: sections.devices.hasThis
        title: "This device"
        SettingsRow {
            objectName: "thisDevice"
            title: sections.devices.thisName
            titleVerbatim: sections.devices.thisNamed
            subtitle: sections.devices.thisSubtitle
            icon: SettingsIcon { icon: sections.devices.thisIcon; scale: sections.devices.thisShare }
        }
    }

    SettingsSection {
        visible: sections.devices.others.length > 0
        title: "Other devices"
        Repeater {
            model: sections.devices.others
            SettingsRow {
                id: deviceRow
                required property var modelData
                objectName: "device-" + modelData.id
                title: modelData.name
                titleVerbatim: true
                subtitle: modelData.subtitle
                icon: SettingsIcon { icon: deviceRow.modelData.icon; scale: deviceRow.modelData.share }
                trailing: Row {
                    spacing: 6
                    KivoIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: deviceRow.modelData.managed
                        name: "lock"
                        size: 14
                        color: KivoTheme.onSurfaceVariant
                    }
                    SettingsChevron { anchors.verticalCenter: parent.verticalCenter }
                }
                tap: () => sections.showDetails(modelData.id)
            }
        }
    }

    SettingsSection {
        visible: sections.devices.canAdd
        SettingsRow {
            objectName: "addDevice"
            title: "Add a device"
            subtitle: sections.devices.addSubtitle
            icon: SettingsIcon { icon: "plus"; scale: 0.6 }
            trailing: SettingsChevron {}
            tap: () => sections.add()
        }
    }
}
