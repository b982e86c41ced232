// The app's text view: give it English; it shows the translation, with Persian digit runs in
// their own font. Plain text only.
import QtQuick
import Kivo.L10n

KivoTextBase {
    Accessible.role: Accessible.StaticText
    Accessible.name: displayText
}
