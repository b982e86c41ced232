import QtQuick
import Kivo.Settings
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The Display and language page: the language with its digits, the app icon and the holiday
// icons, the liquid glass, and the system accent.
SettingsPageFrame {
    id: page
    objectName: "displaySettingsPage"
    title: "Display and language"
    property DisplaySettingsModel model: DisplaySettingsModel {}

    function openIconPicker() {
        KivoKit.showGlassSheet(page, iconPicker)
    }
    property Component iconPicker: Component {
        AppIconPicker { model: page.model }
    }

    SettingsSection {
        SettingsSelect {
            objectName: "languageRow"
            title: "Language"
            options: page.model.languageOptions
            selected: page.model.language
            onPicked: value => page.model.pickLanguage(value)
        }
        SettingsSelect {
            objectName: "digitsRow"
            visible: page.model.showsDigits
            height: visible ? implicitHeight : 0
            title: "Digits"
            options: page.model.digitsOptions
            selected: page.model.digits
            onPicked: value => page.model.pickDigits(value)
        }
        SettingsRow {
            objectName: "keypadLatinRow"
            visible: page.model.showsKeypadLatin
            height: visible ? implicitHeight : 0
            title: "Latin digits on the keypad"
            subtitle: "Keep the keypad and the number you dial in 0-9."
            tap: () => page.model.setKeypadLatin(!page.model.keypadLatin)
            trailing: Component {
                KivoSwitch {
                    checked: page.model.keypadLatin
                    Accessible.name: L10n.tr("Latin digits on the keypad")
                    change: on => page.model.setKeypadLatin(on)
                }
            }
        }
    }

    SettingsSection {
        SettingsRow {
            objectName: "appIconRow"
            title: "App icon"
            value: page.model.appIconLabel
            tap: () => page.openIconPicker()
            trailing: Component {
                Item {
                    implicitWidth: 32 + 12
                    implicitHeight: 32
                    RoundedClip {
                        x: LayoutMirroring.enabled ? 0 : 12
                        width: 32
                        height: 32
                        radius: 8
                        Image {
                            width: 32
                            height: 32
                            source: page.model.appIconPicture
                            sourceSize: Qt.size(64, 64)
                            smooth: true
                        }
                    }
                }
            }
        }
        SettingsRow {
            objectName: "holidayIconsRow"
            title: "Holiday icons"
            subtitle: page.model.holidaySubtitle
            tap: () => page.model.setHolidayIcons(!page.model.holidayIcons)
            trailing: Component {
                KivoSwitch {
                    checked: page.model.holidayIcons
                    Accessible.name: L10n.tr("Holiday icons")
                    change: on => page.model.setHolidayIcons(on)
                }
            }
        }
    }

    SettingsSection {
        footnote: page.model.glassNote
        SettingsRow {
            objectName: "liquidGlassRow"
            title: "Liquid glass"
            subtitle: "The tab bar, titles and buttons float on real glass. Turn it off to save a little battery."
            tap: () => page.model.setLiquidGlass(!page.model.liquidGlass)
            trailing: Component {
                KivoSwitch {
                    checked: page.model.liquidGlass
                    Accessible.name: L10n.tr("Liquid glass")
                    change: on => page.model.setLiquidGlass(on)
                }
            }
        }
    }

    SettingsSection {
        SettingsRow {
            objectName: "systemAccentRow"
            title: "Use system accent color"
            subtitle: "Follow your computer's accent color instead of the Kivo indigo."
            tap: () => page.model.setSystemAccent(!page.model.systemAccent)
            trailing: Component {
                KivoSwitch {
                    checked: page.model.systemAccent
                    Accessible.name: L10n.tr("Use system accent color")
                    change: on => page.model.setSystemAccent(on)
                }
            }
        }
    }
}
