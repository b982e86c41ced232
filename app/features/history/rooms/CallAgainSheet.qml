import QtQuick
import QtQuick.Controls
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// "Call everyone again": the people of an ended room to pick (everyone at first), the room's
// title from the picked names, and the call button; it closes with the picked numbers.
Item {
    id: root
    objectName: "callAgainSheet"
    property var sheet
    property var world: ({ candidates: [], lastTime: "" })
    property var picked: world.candidates.map(c => c.number)

    readonly property var pickedPeople: world.candidates.filter(c => picked.indexOf(c.number) >= 0)
    readonly property var pickedNames: pickedPeople.map(c => c.name)
    readonly property string title: { L10n.language; return CallAgainRules.title(pickedNames) }
    // The user's own face, last in the cluster: {name, username, version}.
    readonly property var you: world.you || ({ name: "", username: "", version: 0 })
    implicitHeight: column.height + 40
    implicitWidth: 420

    function toggle(number) {
        const at = picked.indexOf(number)
        picked = at >= 0 ? picked.filter(n => n !== number) : picked.concat([number])
    }

    Column {
        id: column
        y: 24
        width: parent.width
        spacing: 14

        FaceCluster {
            id: faces
            objectName: "callAgainFaces"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 76
            faces: root.pickedPeople.concat([{ name: root.you.name || "", number: "", you: true }])
            face: Component {
                PersonAvatar {
                    property var modelData
                    property real diameter
                    size: diameter
                    name: modelData.name
                    number: modelData.number
                    username: modelData.you ? (root.you.username || "") : ""
                    version: modelData.you ? (root.you.version || 0) : 0
                }
            }
            onFacesChanged: grow.restart()
            ParallelAnimation {
                id: grow
                NumberAnimation { target: faces; property: "opacity"; from: 0; to: 1; duration: 260 }
                NumberAnimation { target: faces; property: "scale"; from: 0.85; to: 1; duration: 260; easing.type: Easing.OutBack }
            }
        }
        // The title cross-fades as the picked names change.
        Item {
            id: titleBox
            width: parent.width - 40
            height: Math.max(newTitle.implicitHeight, oldTitle.opacity > 0 ? oldTitle.implicitHeight : 0)
            anchors.horizontalCenter: parent.horizontalCenter
            readonly property string text: root.title
            property string was: ""
            property string now: text
            onTextChanged: {
                was = now
                now = text
                fade.restart()
            }
            Text {
                id: oldTitle
                width: parent.width
                opacity: 0
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: titleBox.was
                font: newTitle.font
                color: KivoTheme.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                id: newTitle
                objectName: "callAgainTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: titleBox.now
                font.family: KivoTheme.titleLarge.font.family
                font.pixelSize: KivoTheme.scaled(KivoTheme.titleLarge.size)
                font.weight: Font.Bold
                color: KivoTheme.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            ParallelAnimation {
                id: fade
                NumberAnimation { target: oldTitle; property: "opacity"; from: 1; to: 0; duration: 200 }
                NumberAnimation { target: newTitle; property: "opacity"; from: 0; to: 1; duration: 200 }
            }
        }
        Text {
            visible: root.world.lastTime !== ""
            width: parent.width - 40
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: root.world.lastTime
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
            elide: Text.ElideRight
        }
        Flow {
            visible: root.world.candidates.length > 0
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width - 32, root.world.candidates.length * 96 - 12)
            spacing: 12
            Repeater {
                model: root.world.candidates
                AbstractButton {
                    id: toggle
                    required property var modelData
                    readonly property bool chosen: root.picked.indexOf(modelData.number) >= 0
                    objectName: "faceToggle"
                    width: 84
                    height: 112
                    checkable: false
                    Accessible.role: Accessible.CheckBox
                    Accessible.checkable: true
                    Accessible.checked: chosen
                    Accessible.name: modelData.name
                    onClicked: root.toggle(modelData.number)
                    contentItem: Column {
                        spacing: 4
                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 56
                            height: 56
                            PersonAvatar {
                                anchors.centerIn: parent
                                size: 56
                                scale: toggle.chosen ? 1 : 0.9
                                opacity: toggle.chosen ? 1 : 0.35
                                name: toggle.modelData.name
                                number: toggle.modelData.number
                                Behavior on scale { NumberAnimation { duration: 160 } }
                                Behavior on opacity { NumberAnimation { duration: 160 } }
                            }
                            Rectangle {
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                                width: 20
                                height: 20
                                radius: 10
                                color: toggle.chosen ? "#34C759" : KivoTheme.surfaceContainerHighest
                                border.width: 2
                                border.color: KivoTheme.surface
                                KivoIcon {
                                    anchors.centerIn: parent
                                    name: toggle.chosen ? "check" : "plus"
                                    size: 12
                                    color: toggle.chosen ? "white" : KivoTheme.onSurface
                                }
                            }
                        }
                        Text {
                            width: 84
                            horizontalAlignment: Text.AlignHCenter
                            textFormat: Text.PlainText
                            text: { L10n.language; return L10n.localDigits(toggle.modelData.name) }
                            font.family: KivoTheme.bodySmall.font.family
                            font.pixelSize: KivoTheme.scaled(KivoTheme.bodySmall.size)
                            font.weight: Font.DemiBold
                            color: KivoTheme.onSurface
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            width: 84
                            horizontalAlignment: Text.AlignHCenter
                            textFormat: Text.PlainText
                            text: toggle.modelData.subtitle
                            font: KivoTheme.labelSmall.font
                            color: KivoTheme.onSurfaceVariant
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
        KivoText {
            visible: root.world.candidates.length === 0
            width: parent.width - 40
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "No one in this conference has a number to call."
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurfaceVariant
        }
        AbstractButton {
            id: call
            objectName: "callAgainCall"
            anchors.horizontalCenter: parent.horizontalCenter
            // As wide as the label needs, up to the sheet's width less 40; the label's room comes
            // from the sheet's width too, never from the button's own (that was a cycle, which
            // left the button a bare disc with its label spilling out).
            readonly property real labelRoom: Math.max(0, column.width - 40 - 48 - 20 - 8)
            width: Math.max(height, Math.min(column.width - 40, callRow.implicitWidth + 48))
            height: 50
            enabled: root.pickedPeople.length > 0
            Accessible.name: callText.text
            onClicked: {
                // In the candidates' order, whatever order they were picked in.
                const numbers = root.pickedPeople.map(c => c.number)
                if (root.sheet)
                    root.sheet.finish(numbers)
            }
            background: Rectangle {
                radius: 25
                color: "#34C759"
                opacity: call.enabled ? (call.pressed ? 0.85 : 1) : 0.4
            }
            contentItem: Item {
                Row {
                    id: callRow
                    anchors.centerIn: parent
                    spacing: 8
                    KivoIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "phone"
                        size: 20
                        color: "white"
                    }
                    Text {
                        id: callText
                        objectName: "callAgainLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, call.labelRoom)
                        textFormat: Text.PlainText
                        text: { L10n.language; return CallAgainRules.button(root.pickedNames) }
                        font.family: KivoTheme.labelLarge.font.family
                        font.pixelSize: KivoTheme.scaled(16)
                        font.weight: Font.DemiBold
                        color: "white"
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
        KivoText {
            width: parent.width - 40
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "You join first, on your own; their phones ring with your name."
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
        }
    }
}
