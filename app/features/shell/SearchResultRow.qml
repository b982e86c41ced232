import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// One result of the search: the avatar, the title (red for a missed call) over the subtitle,
// and a call button when the row can be called. Names and messages are shown as plain text.
Item {
    id: row
    required property var entry
    property bool highlighted: false
    signal tapped()
    signal callTapped()

    implicitHeight: 56
    Accessible.role: Accessible.ListItem
    Accessible.name: row.entry.subtitle ? row.entry.title + ", " + row.entry.subtitle : row.entry.title
    Accessible.selected: row.highlighted
    Accessible.onPressAction: row.tapped()
    LayoutMirroring.enabled: L10n.rightToLeft
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.09)
        opacity: row.highlighted ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
    PersonAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        size: 40
        name: row.entry.avatarName
        username: row.entry.avatarUser
        number: row.entry.avatarNumber
        version: row.entry.avatarVersion
        presence: row.entry.presence
        icon: row.entry.icon
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: callButton.visible ? callButton.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "rowTitle"
            width: parent.width
            text: row.entry.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: KivoTheme.bodyMedium.font.family
            font.pixelSize: KivoTheme.bodyMedium.font.pixelSize
            font.weight: Font.DemiBold
            color: row.entry.missed ? "#FF3B30" : KivoTheme.onSurface
            horizontalAlignment: Text.AlignLeft
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: row.entry.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
            horizontalAlignment: Text.AlignLeft
        }
    }
    AbstractButton {
        id: callButton
        objectName: "rowCall"
        visible: row.entry.canCall
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        ToolTip.visible: hovered
        ToolTip.text: { L10n.language; return L10n.tr("Call") }
        Accessible.name: ToolTip.text
        onClicked: row.callTapped()
        background: Rectangle {
            radius: 18
            color: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, callButton.hovered ? 0.22 : 0.14)
        }
        contentItem: Item {
            SvgArt {
                anchors.centerIn: parent
                width: 18
                height: 18
                source: "qrc:/qt/qml/Kivo/Shell/icons/call.svg"
                color: KivoTheme.primary
            }
        }
    }
}
