import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Kivo.Settings
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The profile: the picture with its change and remove badges, the display name edited in
// place, the organisation, and the user's own numbers per line, each copied with a click.
Column {
    id: profile
    objectName: "profileView"
    width: parent ? parent.width : implicitWidth
    visible: model.shown
    spacing: 0

    property ProfileModel model: ProfileModel {
        onFailed: text => KivoKit.showToast(profile, text, { error: true })
        onToast: (text, kind) => KivoKit.showToast(profile, text, kind)
        onNameMoved: (now, before) => {
            if (nameField.text === before)
                nameField.text = now
        }
    }

    FileDialog {
        id: photoDialog
        title: L10n.tr("Change photo")
        nameFilters: ["Images (*.png *.jpg *.jpeg *.gif *.webp *.bmp)"]
        onAccepted: profile.model.usePhoto(selectedFile)
    }

    Item { width: 1; height: 8 }
    ProfileAvatarButton {
        anchors.horizontalCenter: parent.horizontalCenter
        model: profile.model
        change: () => {
            if (profile.model.canPickPhoto())
                photoDialog.open()
        }
    }
    Item { width: 1; height: 12 }
    KivoText {
        objectName: "profileName"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: profile.model.displayName
        verbatim: true
        font: KivoTheme.headlineSmall.font
        color: KivoTheme.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    KivoText {
        visible: profile.model.organisation !== ""
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: profile.model.organisation
        font: KivoTheme.bodySmall.font
        color: KivoTheme.onSurfaceVariant
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Item { width: 1; height: 20 }

    SettingsSection {
        title: "Name"
        Item {
            width: parent.width
            implicitHeight: Math.max(52, nameColumn.implicitHeight + 16)
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: nameField.forceActiveFocus() }
            SettingsIcon {
                id: nameTile
                icon: "person"
                scale: 0.66
                x: LayoutMirroring.enabled ? parent.width - width - 16 : 16
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                id: nameColumn
                x: LayoutMirroring.enabled ? 16 : nameTile.x + nameTile.width + 12
                width: parent.width - nameTile.width - 44
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                TextField {
                    id: nameField
                    objectName: "nameField"
                    width: parent.width
                    Accessible.name: L10n.tr("Name")
                    background: null
                    padding: 0
                    maximumLength: 64
                    font: KivoTheme.bodyMedium.font
                    color: KivoTheme.onSurface
                    // Mirrored to the right in Persian by the layout itself.
                    horizontalAlignment: Text.AlignLeft
                    rightPadding: clear.visible && !LayoutMirroring.enabled ? 24 : 0
                    leftPadding: clear.visible && LayoutMirroring.enabled ? 24 : 0
                    text: profile.model.displayName
                    onAccepted: focus = false
                    onActiveFocusChanged: if (!activeFocus) text = profile.model.commitName(text)
                    Keys.onEnterPressed: focus = false
                    KivoIcon {
                        id: clear
                        name: "close"
                        size: 18
                        visible: nameField.activeFocus && nameField.text !== ""
                        color: KivoTheme.onSurfaceVariant
                        opacity: 0.6
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: nameField.clear() }
                    }
                }
                KivoText {
                    width: parent.width
                    text: "Colleagues see this name when you call."
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.bodySmall.color
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    Repeater {
        model: profile.model.sections
        SettingsSection {
            id: lineSection
            required property var modelData
            width: profile.width
            title: modelData.title
            Repeater {
                model: lineSection.modelData.rows
                SettingsRow {
                    id: numberRow
                    required property var modelData
                    objectName: "number-" + modelData.number
                    title: modelData.title
                    value: "\u2066" + modelData.number + "\u2069"
                    icon: SettingsIcon {
                        scale: 0.66
                        icon: numberRow.modelData.kind === "extension" ? "number"
                            : numberRow.modelData.kind === "alias" ? "link" : "phone"
                        color: numberRow.modelData.kind === "number" ? "#34c759" : "transparent"
                    }
                    tap: () => profile.model.copyNumber(modelData.number)
                }
            }
        }
    }
}
