import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// What a list shows when it has nothing to show: an icon, a title, an optional line of text
// and an optional button, centred.
//
//   EmptyState { icon: "voicemail"; title: "No voicemail"; text: "Messages left for you appear here." }
Item {
    id: root
    property string icon
    property string title
    property string text
    property Component button

    implicitWidth: column.width + 64
    implicitHeight: column.implicitHeight + 64

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.max(0, Math.min(root.width - 64, Math.max(40, titleText.implicitWidth,
                                                           bodyText.visible ? bodyText.implicitWidth : 0, buttonSlot.width)))
        spacing: 0
        KivoIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.icon
            size: 40
            color: KivoTheme.outline
        }
        Item { width: 1; height: 12 }
        KivoText {
            id: titleText
            objectName: "title"
            width: parent.width
            text: root.title
            font: KivoTheme.titleMedium.font
            color: KivoTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 4; visible: root.text !== "" }
        KivoText {
            id: bodyText
            objectName: "text"
            visible: root.text !== ""
            width: parent.width
            text: root.text
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item {
            visible: root.button !== null
            width: parent.width
            height: visible ? 16 + buttonSlot.height : 0
            Loader {
                id: buttonSlot
                objectName: "button"
                y: 16
                anchors.horizontalCenter: parent.horizontalCenter
                sourceComponent: root.button
            }
        }
    }
}
