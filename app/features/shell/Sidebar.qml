pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kivo.Shell
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// The wide layout's sidebar: the brand, the search, one item per offered section, the
// recording that plays on, and who is signed in.
Item {
    id: sidebar
    objectName: "sidebar"
    required property HomeModel model
    property ShellSlots slots: null
    readonly property alias chip: chip

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 12
        spacing: 0

        TitleBarSpacer {
            buttons: true
            buttonSides: "start"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            Layout.leftMargin: -12
            Layout.rightMargin: -12
        }

        Row {
            Layout.fillWidth: true
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            Layout.bottomMargin: 14
            spacing: 10
            KivoMark {
                anchors.verticalCenter: parent.verticalCenter
                size: 26
            }
            KivoText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Kivo"
                font: KivoTheme.type(700, KivoTheme.onSurface, 19, 1.2, true).font
                color: KivoTheme.onSurface
            }
        }

        SidebarSearch {
            visible: sidebar.model.account
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            onClicked: sidebar.model.openSearch()
        }

        Repeater {
            model: sidebar.model.offered
            delegate: SidebarItem {
                required property int modelData
                objectName: "sidebarItem" + modelData
                Layout.fillWidth: true
                Layout.bottomMargin: 2
                section: modelData
                current: modelData === sidebar.model.shown
                badge: sidebar.model.badges[modelData]
                onClicked: sidebar.model.show(modelData)
            }
        }

        Item { Layout.fillHeight: true }

        SidebarPlayer {
            visible: sidebar.model.capsuleShown
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            onClicked: if (sidebar.slots) sidebar.slots.showRecordingPlayer(this)
        }

        AccountChip {
            id: chip
            visible: sidebar.model.signedIn
            Layout.fillWidth: true
            slots: sidebar.slots
        }
    }
}
