import QtQuick
import QtQuick.Controls
import Kivo.Inbox
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The greetings of the user's mailboxes for the settings' Voicemail page: a row a greeting
// with play, remove and record-by-phone. Nothing shows without a mailbox.
SettingsSection {
    id: section
    visible: greetings.rows.length > 0

    VoicemailGreetingsModel {
        id: greetings
        onFailed: message => KivoKit.showToast(section, message, { error: true })
    }

    Repeater {
        model: greetings.rows
        SettingsRow {
            id: row
            required property var modelData
            required property int index
            objectName: "greetingRow-" + index
            title: modelData.title
            subtitle: modelData.subtitle
            trailing: Component {
                Row {
                    spacing: 4
                    GlassIconButton {
                        visible: row.modelData.playable
                        // While the greeting downloads, a spinner stands in for the glyph;
                        // pressing still stops it.
                        icon: row.modelData.loading ? "" : row.modelData.current ? "close" : "sound-wave"
                        tooltip: row.modelData.current ? "Stop" : "Play"
                        onTapped: greetings.play(row.index)
                        ActivitySpinner {
                            anchors.centerIn: parent
                            radius: 9
                            visible: row.modelData.loading
                            color: KivoTheme.onSurfaceVariant
                        }
                    }
                    GlassIconButton {
                        visible: row.modelData.canRemove
                        icon: "trash"
                        tooltip: "Remove greeting"
                        onTapped: KivoKit.confirmAction(section, "Remove greeting",
                            L10n.tr(row.modelData.title) + "\n" + L10n.tr("Callers will hear the default greeting again."), "Remove")
                            .then(yes => { if (yes) greetings.remove(row.index) })
                    }
                    GlassIconButton {
                        visible: row.modelData.canRecord
                        icon: "microphone"
                        tooltip: "Record by phone"
                        onTapped: {
                            const outcome = greetings.record(row.index)
                            if (outcome === "callUp")
                                KivoKit.showToast(section, "Finish your current call first.", { error: true })
                            else if (outcome === "calling")
                                KivoKit.showToast(section, row.modelData.title === "Busy greeting"
                                    ? "Calling to record your busy greeting. Speak after the tone, then press #."
                                    : "Calling to record your unavailable greeting. Speak after the tone, then press #.")
                        }
                    }
                }
            }
        }
    }
}
