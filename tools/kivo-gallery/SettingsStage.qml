import QtQuick
import Kivo.Settings
import Kivo.Inbox

// The settings as the app's slots give them: the Voicemail page holds the greetings.
SettingsView {
    voicemailSection: Component { VoicemailGreetingsSection {} }
}
