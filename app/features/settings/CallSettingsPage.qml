import QtQuick
import Kivo.Settings
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The Calls page of the settings: ringtone and sounds, the incoming call screen's style, the
// microphone and speaker, the phone links handler and the call history's grouping.
SettingsPageFrame {
    id: page
    objectName: "callSettingsPage"
    title: "Calls"
    property CallSettingsModel model: CallSettingsModel {}

    // A ringtone preview never outlives the page.
    onLeaving: page.model.stopPreview()
    Component.onDestruction: page.model.stopPreview()

    SettingsSection {
        title: "Ringtone and sounds"
        SettingsSelect {
            objectName: "ringtoneRow"
            title: "Ringtone"
            options: page.model.ringtoneOptions
            selected: page.model.ringtone
            onPicked: value => page.model.pickRingtone(value)
        }
        SettingsSelect {
            objectName: "keypadRow"
            title: "Keypad sounds"
            options: page.model.keypadOptions
            selected: page.model.keypad
            onPicked: value => page.model.pickKeypad(value)
        }
        SettingsRow {
            objectName: "callSoundsRow"
            title: "Call sounds"
            subtitle: "Connected, ended, mute, hold and transfer."
            tap: () => page.model.setInCall(!page.model.inCall)
            trailing: Component {
                KivoSwitch {
                    checked: page.model.inCall
                    Accessible.name: L10n.tr("Call sounds")
                    change: on => page.model.setInCall(on)
                }
            }
        }
    }

    SettingsSection {
        title: "Incoming calls"
        SettingsSelect {
            objectName: "styleRow"
            title: "Style"
            options: page.model.callLookOptions
            selected: page.model.callLook
            onPicked: value => page.model.pickCallLook(value)
        }
    }

    SettingsSection {
        title: "Microphone and speaker"
        SettingsSelect {
            objectName: "microphoneRow"
            title: "Microphone"
            options: page.model.microphoneOptions
            selected: page.model.microphone
            noneLabel: options.length > 0 ? "System default" : ""
            placeholder: "None found"
            onPicked: value => page.model.pickDevice("audioinput", value)
        }
        SettingsSelect {
            objectName: "speakerRow"
            title: "Speaker or headset"
            options: page.model.speakerOptions
            selected: page.model.speaker
            noneLabel: options.length > 0 ? "System default" : ""
            placeholder: "None found"
            onPicked: value => page.model.pickDevice("audiooutput", value)
        }
        SettingsRow {
            objectName: "deviceErrorRow"
            visible: page.model.deviceError !== ""
            height: visible ? implicitHeight : 0
            title: page.model.deviceError
            destructive: true
        }
    }

    SettingsSection {
        title: "Phone links"
        SettingsRow {
            objectName: "defaultAppRow"
            title: "Default phone app"
            subtitle: page.model.phoneLinksSubtitle
            value: page.model.phoneLinksValue
            trailing: page.model.phoneLinksButton ? makeDefault : null
            property Component makeDefault: Component {
                SettingsButton {
                    label: "Make default"
                    tap: page.model.busy ? null : () => page.model.makeDefault()
                }
            }
        }
    }

    SettingsSection {
        title: "Call history"
        SettingsRow {
            objectName: "groupRepeatedRow"
            title: "Group repeated calls"
            subtitle: "Show calls in a row with the same person as one entry."
            tap: () => page.model.setGroupRepeated(!page.model.groupRepeated)
            trailing: Component {
                KivoSwitch {
                    checked: page.model.groupRepeated
                    Accessible.name: L10n.tr("Group repeated calls")
                    change: on => page.model.setGroupRepeated(on)
                }
            }
        }
    }
}
