import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The settings pieces on a grouped page: sections of rows with tiles, values, badges,
// chevrons and switches, pick-one rows (one with its pane open), buttons. The page lies in
// the glass backdrop, as a settings page does in the app, so the open pane bends it.
Item {
    id: root
    property bool persian: false
    width: 1360
    height: 980
    LayoutMirroring.enabled: persian
    LayoutMirroring.childrenInherit: true

    readonly property var microphones: [
        { value: "default", label: "System default" }, { value: "mic", label: "Microphone" },
        { value: "usb", label: "USB Headset" }, { value: "cam", label: "Webcam microphone" },
        { value: "dock", label: "Dock audio" }, { value: "bt", label: "Bluetooth headset" },
        { value: "line", label: "Line in" }, { value: "array", label: "Microphone array" }
    ]

    GlassBackdrop {
        anchors.fill: parent
        BackdropPattern { anchors.fill: parent }

        GroupedPage {
            id: page
            property string cellName: "SettingsPage"
            x: 10
            y: 10
            width: 900
            height: root.height - 20
            radius: 12

            Row {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 20

                Column {
                    width: (parent.width - 20) / 2

                    SettingsSection {
                        title: "Sounds"
                        SettingsRow {
                            icon: SettingsIcon { icon: "bell"; color: "#ff9f0a" }
                            title: "Ringtone"
                            value: "Soft"
                            trailing: SettingsChevron {}
                            tap: () => {}
                        }
                        SettingsRow {
                            icon: SettingsIcon { icon: "dial-pad" }
                            title: "Keypad sounds"
                            trailing: KivoSwitch { checked: true; change: on => {} }
                        }
                        SettingsRow {
                            icon: SettingsIcon { icon: "sound-wave"; color: "#0a84ff" }
                            title: "Call sounds"
                            subtitle: "Connected, ended, mute, hold and transfer."
                            trailing: KivoSwitch { checked: false; change: on => {} }
                        }
                        SettingsRow {
                            icon: SettingsIcon { icon: "microphone"; scale: 0.66 }
                            title: "Latin digits on the keypad"
                            subtitle: "Keep the keypad and the number you dial in 0-9."
                            trailing: KivoSwitch { checked: true }
                        }
                    }

                    SettingsSection {
                        title: "Inbox"
                        SettingsRow {
                            icon: SettingsIcon { icon: "voicemail"; color: "#ff3b30" }
                            title: "Voicemail"
                            trailing: Row {
                                SettingsBadge { count: 7; anchors.verticalCenter: parent.verticalCenter }
                                SettingsChevron { anchors.verticalCenter: parent.verticalCenter }
                            }
                            tap: () => {}
                        }
                        SettingsRow {
                            icon: SettingsIcon { icon: "person" }
                            title: "Feedback"
                            trailing: Row {
                                SettingsBadge { count: 120; anchors.verticalCenter: parent.verticalCenter }
                                SettingsChevron { anchors.verticalCenter: parent.verticalCenter }
                            }
                            tap: () => {}
                        }
                    }

                    SettingsSection {
                        SettingsRow {
                            title: "Sign out of this device"
                            destructive: true
                            centered: true
                            tap: () => {}
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 10
                        SettingsButton { width: parent.width; label: "Check for updates"; tap: () => {} }
                        SettingsButton { width: parent.width; label: "Check Now" }
                    }
                }

                Column {
                    width: (parent.width - 20) / 2

                    SettingsSection {
                        title: "Audio"
                        SettingsSelect {
                            id: microphone
                            icon: SettingsIcon { icon: "microphone" }
                            title: "Microphone"
                            options: root.microphones
                            selected: "usb"
                        }
                        SettingsSelect {
                            title: "Speaker or headset"
                            options: []
                            placeholder: "None found"
                        }
                        SettingsSelect {
                            title: "Language"
                            options: [{ value: "en", label: "English" }, { value: "fa", label: "فارسی" }]
                            noneLabel: "System default"
                        }
                        SettingsRow {
                            icon: SettingsIcon { icon: "globe" }
                            title: "Server"
                            value: "https://pbx.example-organisation-with-a-long-name.com"
                        }
                    }
                }
            }
        }
    }

    // The open pane shows the search field (eight options) and the selected entry.
    Timer {
        interval: 50
        running: true
        onTriggered: microphone.toggle()
    }
}
