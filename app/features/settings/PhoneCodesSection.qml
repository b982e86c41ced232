import QtQuick
import Kivo.Settings
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The organisation's service codes with what each does; a tap dials one that needs nothing added.
SettingsSection {
    id: section
    objectName: "phoneCodes"
    visible: codes.codes.length > 0

    PhoneCodesModel { id: codes }

    Repeater {
        model: codes.codes
        SettingsRow {
            id: codeRow
            required property var modelData
            objectName: "code-" + modelData.code
            title: modelData.title
            titleVerbatim: true
            subtitle: modelData.subtitle
            trailing: Rectangle {
                width: Math.min(132, tag.implicitWidth + 16)
                height: tag.implicitHeight + 6
                radius: 6
                color: KivoTheme.surfaceContainerHighest
                // Codes read left to right in either language.
                KivoText {
                    id: tag
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, 132 - 16)
                    LayoutMirroring.enabled: false
                    text: codeRow.modelData.tag
                    // Translated and its digits localised where it is made.
                    verbatim: true
                    font: KivoTheme.labelMedium.font
                    color: KivoTheme.onSurface
                    elide: Text.ElideRight
                }
            }
            tap: modelData.dials ? () => codes.dial(modelData.code) : null
        }
    }
}
