pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kivo.Onboarding
import Kivo.Theme

// English and Persian, each named in its own language, script and direction; the current
// one is highlighted and does nothing.
Rectangle {
    id: languageToggle
    required property ConnectModel model
    width: chips.implicitWidth + 6
    height: 34
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.10)
    border.width: 0.5
    border.color: Qt.rgba(1, 1, 1, 0.20)

    Row {
        id: chips
        anchors.centerIn: parent
        LayoutMirroring.enabled: false
        Repeater {
            model: languageToggle.model.languages
            AbstractButton {
                id: chip
                required property var modelData
                readonly property bool current: languageToggle.model.language === modelData.code
                objectName: "language-" + modelData.code
                height: languageToggle.height - 6
                leftPadding: 12
                rightPadding: 12
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                enabled: !current
                focusPolicy: Qt.TabFocus
                onClicked: languageToggle.model.chooseLanguage(modelData.code)
                Accessible.name: modelData.name
                Accessible.selected: current
                background: Rectangle {
                    radius: height / 2
                    color: chip.current ? Qt.rgba(1, 1, 1, 0.92)
                         : chip.hovered ? Qt.rgba(1, 1, 1, 0.10) : "transparent"
                }
                contentItem: Text {
                        text: chip.modelData.name
                        verticalAlignment: Text.AlignVCenter
                        textFormat: Text.PlainText
                        font.family: chip.modelData.rightToLeft ? "Vazirmatn" : KivoTheme.latinFamily
                        font.pixelSize: KivoTheme.scaled(13)
                        font.weight: Font.DemiBold
                        color: chip.current ? "#1A1C4A" : Qt.rgba(1, 1, 1, 0.85)
                        LayoutMirroring.enabled: chip.modelData.rightToLeft
                }
            }
        }
    }
}
