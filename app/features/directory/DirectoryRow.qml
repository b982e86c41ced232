import QtQuick
import Kivo.Widgets
import Kivo.Directory
import Kivo.L10n
import Kivo.Theme

// One colleague: the picture with the presence mark while live, the name, and "Ext." with the
// presence. A click opens the caller once it is clear no second click follows, so a double
// click calls without opening the caller too.
SwipeActions {
    id: row
    required property string displayName
    required property string username
    required property string extension
    required property string presence
    required property int avatarVersion
    required property string subtitle
    required property bool canMessage
    signal open()
    signal call()
    signal message()
    signal copy()
    signal menu(real x, real y)

    objectName: "colleague-" + extension
    rowId: "directory-" + extension
    height: 60
    leading: canMessage ? [{ label: L10n.tr("Message"), icon: "chat-bubble", color: KivoTheme.primary,
                             onTap: () => row.message(), noFullSwipe: true }] : []
    trailing: [{ label: L10n.tr("Copy"), icon: "copy", color: "#8E8E93", onTap: () => row.copy(), noFullSwipe: true }]
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: displayName
    Accessible.description: subtitle
    Keys.onReturnPressed: row.call()
    Keys.onSpacePressed: row.open()

    Item {
        width: row.width
        height: row.height
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: hover.hovered ? Qt.alpha(KivoTheme.palette.text, 0.05) : "transparent"
        }
        HoverHandler { id: hover }
        PersonAvatar {
            id: avatar
            x: row.LayoutMirroring.enabled ? parent.width - width - 8 : 8
            anchors.verticalCenter: parent.verticalCenter
            size: 40
            name: row.displayName
            username: row.username
            version: row.avatarVersion
            presence: row.presence
        }
        Column {
            x: row.LayoutMirroring.enabled ? 8 : avatar.x + avatar.width + 12
            width: parent.width - avatar.width - 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: row.displayName
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.family: KivoTheme.bodyFamily
                font.pixelSize: KivoTheme.scaled(16)
                font.weight: Font.Medium
                color: KivoTheme.palette.text
                horizontalAlignment: Text.AlignLeft
            }
            Text {
                width: parent.width
                text: row.subtitle
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: KivoTheme.bodySmall.font
                color: KivoTheme.palette.secondaryText
                horizontalAlignment: Text.AlignLeft
            }
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            acceptedButtons: Qt.LeftButton
            onSingleTapped: pending.restart()
            onDoubleTapped: { pending.stop(); row.call() }
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            acceptedButtons: Qt.RightButton
            onTapped: eventPoint => row.menu(eventPoint.position.x, eventPoint.position.y)
        }
        Timer {
            id: pending
            interval: Qt.styleHints.mouseDoubleClickInterval
            onTriggered: row.open()
        }
    }
}
