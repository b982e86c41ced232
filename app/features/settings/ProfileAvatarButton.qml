import QtQuick
import QtQuick.Controls
import Kivo.Settings
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The picture of the profile, 104 px: a click changes it, the red badge removes it; a veil
// with a camera shows under the pointer, and with the animated mark while an upload runs.
Item {
    id: button
    objectName: "avatarButton"
    required property ProfileModel model
    // Opens the picker.
    property var change: null
    readonly property bool hasPhoto: model.avatarVersion > 0
    width: 104
    height: 104
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: L10n.tr(hasPhoto ? "Change photo" : "Add photo")
    Keys.onReturnPressed: pick()
    Keys.onSpacePressed: pick()

    function pick() {
        if (!model.busy && change)
            change()
    }

    PersonAvatar {
        anchors.fill: parent
        name: button.model.displayName
        username: button.model.username
        version: button.model.avatarVersion
        size: 104
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.42)
        opacity: button.model.busy || hover.hovered ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        KivoIcon {
            anchors.centerIn: parent
            visible: !button.model.busy
            name: "camera"
            size: 28
            color: "white"
        }
        AnimatedKivoMark {
            anchors.centerIn: parent
            visible: button.model.busy
            size: 36
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: button.pick() }
    ToolTip.visible: hover.hovered
    ToolTip.text: L10n.tr(hasPhoto ? "Change photo" : "Add photo")

    // The badge: add a photo (bottom end corner), or remove it (top end corner).
    Rectangle {
        objectName: button.hasPhoto ? "removePhoto" : "addPhotoBadge"
        width: 28
        height: 28
        radius: 14
        x: button.LayoutMirroring.enabled ? 2 : button.width - width - 2
        y: button.hasPhoto ? 2 : button.height - height - 2
        color: button.hasPhoto ? "#ff3b30" : KivoTheme.primary
        border.width: 2
        border.color: KivoTheme.surface
        KivoIcon {
            anchors.centerIn: parent
            name: button.hasPhoto ? "close" : "plus"
            size: 14
            color: button.hasPhoto ? "white" : KivoTheme.onPrimary
        }
        HoverHandler { id: badgeHover; enabled: button.hasPhoto }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            enabled: button.hasPhoto
            onTapped: if (!button.model.busy) button.model.removePhoto()
        }
        ToolTip.visible: badgeHover.hovered
        ToolTip.text: L10n.tr("Remove photo")
    }
}
