import QtQuick
import QtQuick.Templates as T
import Kivo.Shell
import Kivo.Theme
import Kivo.L10n

// One entry of the account menu: a presence, a divider, a line (not choosable) or an action.
T.AbstractButton {
    id: entry
    required property var modelData
    readonly property string kind: modelData.kind
    signal picked(string value)

    objectName: kind === "presence" ? "presence-" + modelData.value : kind === "action" ? "menu-" + modelData.value : ""
    implicitHeight: modelData.height
    enabled: kind === "presence" || kind === "action"
    hoverEnabled: enabled
    padding: 0
    onClicked: picked(modelData.value)
    Accessible.name: { L10n.language; return L10n.tr(modelData.label) }

    Rectangle {
        z: -1
        anchors.fill: parent
        visible: entry.enabled
        radius: 8
        color: KivoTheme.onSurface
        opacity: entry.down ? 0.12 : entry.hovered ? 0.07 : 0
    }

    Item {
        anchors.fill: parent
        Rectangle {
            visible: entry.kind === "divider"
            anchors.centerIn: parent
            width: parent.width - 20
            height: 1
            color: KivoTheme.outlineVariant
        }

        Rectangle {
            id: dot
            visible: entry.kind === "presence" || entry.kind === "line"
            width: 8
            height: 8
            radius: 4
            x: entry.mirrored ? parent.width - 12 - width : 12
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: entry.kind === "line" && entry.modelData.numbers !== "" ? -8 : 0
            color: entry.modelData.colour
        }

        Column {
            visible: entry.kind !== "divider"
            anchors.verticalCenter: parent.verticalCenter
            // From the start side: after the dot, before the trailing mark.
            readonly property real start: dot.visible ? 28 : 12
            x: entry.mirrored ? parent.width - start - width : start
            width: parent.width - start - 8 - (trailing.visible ? trailing.width + 8 : 0)
            spacing: 1
            Row {
                width: parent.width
                spacing: 6
                KivoText {
                    id: label
                    width: Math.min(implicitWidth, parent.width - (word.visible ? word.width + 6 : 0))
                    text: entry.modelData.label
                    font: KivoTheme.menuLabel(KivoTheme.bodyMedium).font
                    color: KivoTheme.onSurface
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                KivoText {
                    id: word
                    visible: entry.kind === "line" && entry.modelData.word !== ""
                    text: entry.modelData.word
                    font: KivoTheme.bodySmall.font
                    color: entry.modelData.colour
                    maximumLineCount: 1
                }
            }
            KivoText {
                visible: entry.kind === "line" && entry.modelData.numbers !== ""
                width: parent.width
                // Digits read left to right, but the line keeps to the start side with the rest.
                horizontalAlignment: entry.mirrored !== LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft
                text: entry.modelData.numbers
                font: KivoTheme.bodySmall.font
                color: KivoTheme.onSurfaceVariant
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        Item {
            id: trailing
            visible: entry.modelData.current === true
            width: ends.visible ? ends.implicitWidth : 16
            height: 22
            x: entry.mirrored ? 10 : parent.width - 10 - width
            anchors.verticalCenter: parent.verticalCenter
            EndsCapsule {
                id: ends
                visible: entry.modelData.ends !== ""
                text: entry.modelData.ends
                colour: entry.modelData.colour
            }
            ShellIcon {
                visible: !ends.visible
                anchors.centerIn: parent
                name: "check"
                size: 16
                color: KivoTheme.onSurface
            }
        }
    }
}
