import QtQuick
import Kivo.Navigation
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// Stands in for the phone panel until it is built: the dial pad's page, or, while a call is
// up and the shell draws it here (not under CallShownElsewhere), the call on the dark surface
// the call screen always has, with who it is with and how far it has got.
Item {
    id: panel
    // The room it keeps at its top.
    property real topInset: 0
    readonly property bool showsCall: call.up && !call.shownElsewhere(panel)

    CallGlance { id: call }

    SectionPlaceholder {
        anchors.fill: parent
        visible: !panel.showsCall
        section: AppSection.Keypad
        topInset: panel.topInset
    }

    Rectangle {
        objectName: "callStandIn"
        anchors.fill: parent
        visible: panel.showsCall
        color: "black"
        Column {
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 10
            PersonAvatar {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 88
                name: call.title
                number: call.number
            }
            KivoText {
                objectName: "callTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: call.title
                font: KivoTheme.type(600, "white", 26, 1.2).font
                color: "white"
            }
            KivoText {
                objectName: "callStatus"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: call.status
                font: KivoTheme.type(400, "#C9CBE6", 15, 1.3).font
                color: "#C9CBE6"
            }
        }
    }
}
