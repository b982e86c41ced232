import QtQuick
import QtQuick.Controls
import Kivo.Calls
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The "From" pill: the line and caller ID the next call goes out with. It takes no room at all
// unless there is something to choose.
AbstractButton {
    id: picker
    objectName: "linePicker"
    readonly property LinePickerModel model: LinePickerModel {}
    readonly property color ink: KivoTheme.onSurface
    readonly property color muted: KivoTheme.onSurfaceVariant

    visible: model.shown
    width: visible ? implicitWidth : 0
    height: visible ? 42 : 0
    implicitWidth: row.implicitWidth + 32
    focusPolicy: Qt.NoFocus
    Accessible.name: { L10n.language; return L10n.tr("From") + " " + model.text }

    onClicked: KivoKit.showChoice(picker, model.choices, "Call from", "", picker).then(function(index) {
        if (index !== undefined)
            picker.model.choose(index)
    })

    background: Item {
        Loader {
            anchors.fill: parent
            active: KivoGlass.useLiquidGlass
            sourceComponent: LiquidPanel { radius: 21 }
        }
        Rectangle {
            anchors.fill: parent
            visible: !KivoGlass.useLiquidGlass
            radius: height / 2
            color: Qt.rgba(picker.ink.r, picker.ink.g, picker.ink.b, KivoTheme.dark ? 0.1 : 0.06)
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: picker.ink
            opacity: picker.down ? 0.1 : picker.hovered ? 0.05 : 0
        }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            KivoText {
                anchors.verticalCenter: parent.verticalCenter
                text: "From"
                color: picker.muted
                font: KivoTheme.bodyMedium.font
            }
            Shimmer {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(sender.implicitWidth, 240)
                height: sender.implicitHeight
                active: picker.model.lineState === LinePickerModel.Connecting
                color: picker.ink
                Text {
                    id: sender
                    textFormat: Text.PlainText
                    objectName: "linePickerText"
                    width: parent.width
                    text: picker.model.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: picker.model.lineState === LinePickerModel.Registered ? picker.ink : picker.muted
                    font.family: KivoTheme.bodyMedium.font.family
                    font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                    font.weight: Font.DemiBold
                }
            }
            SvgArt {
                anchors.verticalCenter: parent.verticalCenter
                visible: picker.model.lineState === LinePickerModel.Offline
                width: 15
                height: 15
                color: "#ff9f0a"
                source: "qrc:/qt/qml/Kivo/Calls/icons/exclamation.svg"
                ToolTip.visible: offlineHover.hovered
                ToolTip.text: { L10n.language; return L10n.tr("Offline") }
                HoverHandler { id: offlineHover }
            }
            SvgArt {
                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 13
                color: picker.muted
                source: "qrc:/qt/qml/Kivo/Calls/icons/chevron-down.svg"
            }
        }
    }
}
