pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kivo.Onboarding
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The two ways of signing in, as two equal tabs; the current one is highlighted.
Item {
    id: tabs
    required property ConnectModel model
    height: 46

    ConnectFace {
        anchors.fill: parent
        radius: height / 2
    }

    Row {
        anchors.fill: parent
        anchors.margins: 4
        Repeater {
            model: [
                { mode: ConnectModel.Code, label: "Connection code", icon: "qrc:/qt/qml/Kivo/Onboarding/icons/qr-code.svg" },
                { mode: ConnectModel.Password, label: "Sign in", icon: "qrc:/qt/qml/Kivo/Widgets/icons/person.svg" }
            ]
            AbstractButton {
                id: tab
                required property var modelData
                readonly property bool current: tabs.model.mode === modelData.mode
                readonly property color ink: current ? KivoTheme.onSurface : KivoTheme.onSurfaceVariant
                objectName: modelData.mode === ConnectModel.Code ? "codeTab" : "passwordTab"
                width: (tabs.width - 8) / 2
                height: tabs.height - 8
                enabled: !current && !tabs.model.busy
                focusPolicy: Qt.TabFocus
                checkable: false
                onClicked: tabs.model.chooseMode(modelData.mode)
                Accessible.role: Accessible.PageTab
                Accessible.name: { L10n.language; return L10n.tr(tab.modelData.label) }
                Accessible.selected: current
                background: Rectangle {
                    radius: height / 2
                    color: tab.current ? Qt.rgba(1, 1, 1, 0.14)
                         : tab.hovered && tab.enabled ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                    border.width: tab.current ? 0.5 : 0
                    border.color: Qt.rgba(1, 1, 1, 0.22)
                    Behavior on color { ColorAnimation { duration: 160 } }
                }
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        SvgArt {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 17
                            height: 17
                            color: tab.ink
                            source: tab.modelData.icon
                        }
                        KivoText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: tab.modelData.label
                            color: tab.ink
                            font.family: KivoTheme.bodyFamily
                            font.pixelSize: 14 * KivoTheme.textScale
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}
