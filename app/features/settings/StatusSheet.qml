import QtQuick
import Kivo.Settings
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme

// The status sheet's content (KivoKit.showGlassSheet): the status badge, its label and line,
// the four toggles and, unless available, the duration chips. It stays open after a change
// and shows the new status once it has been read back.
Column {
    id: content
    objectName: "statusSheet"
    property var sheet: null
    // Tests and the gallery give their own.
    property StatusSheetModel model: StatusSheetModel {}
    width: 380
    padding: 24
    spacing: 0

    Connections {
        target: content.model
        function onFailed(message) { KivoKit.showToast(content, message, { error: true }) }
    }

    Item {
        width: content.width - 2 * content.padding
        height: 76 + 28
        // The glow: soft rings of the status colour fading outwards (45 % at the badge's edge).
        Repeater {
            model: 7
            Rectangle {
                required property int index
                anchors.centerIn: badge
                width: 76 + 4 * (index + 1)
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 2
                border.color: Qt.alpha(badge.tone, 0.45 * Math.pow(1 - index / 7, 2))
            }
        }
        Rectangle {
            id: badge
            objectName: "statusBadge"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 14
            width: 76
            height: 76
            radius: 38
            property color tone: content.model.colour
            Behavior on tone { ColorAnimation { duration: 260 } }
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.tint(badge.tone, Qt.rgba(1, 1, 1, 0.25)) }
                GradientStop { position: 1; color: badge.tone }
            }
            SvgArt {
                anchors.centerIn: parent
                width: 34
                height: 34
                color: "white"
                source: "qrc:/qt/qml/Kivo/Settings/icons/" + content.model.icon + ".svg"
            }
        }
    }
    Item { width: 1; height: 8 }
    KivoText {
        objectName: "statusLabel"
        width: content.width - 2 * content.padding
        horizontalAlignment: Text.AlignHCenter
        text: content.model.label
        font.family: KivoTheme.titleLarge.font.family
        font.pixelSize: KivoTheme.titleLarge.font.pixelSize
        font.weight: Font.DemiBold
        color: KivoTheme.palette.text
    }
    KivoText {
        objectName: "statusLine"
        width: content.width - 2 * content.padding
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: content.model.line
        font.family: KivoTheme.bodyFamily
        font.pixelSize: KivoTheme.scaled(14)
        color: KivoTheme.palette.secondaryText
    }
    Item { width: 1; height: 20 }
    Row {
        id: toggles
        width: content.width - 2 * content.padding
        Repeater {
            model: content.model.toggles
            StatusToggle {
                required property var modelData
                objectName: "statusToggle-" + modelData.code
                width: toggles.width / 4
                code: modelData.code
                label: modelData.label
                icon: modelData.icon
                colour: modelData.colour
                selected: modelData.selected
                onPressed: content.model.toggle(code)
            }
        }
    }
    Item {
        width: content.width - 2 * content.padding
        height: chips.count > 0 ? flow.implicitHeight + 24 : 0
        clip: true
        Behavior on height { NumberAnimation { duration: 260; easing.type: Easing.OutCubic } }
        Flow {
            id: flow
            y: 24
            width: Math.min(parent.width, chipsWidth())
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            function chipsWidth() {
                let w = 0
                for (let i = 0; i < children.length; ++i)
                    if (children[i].implicitWidth !== undefined && children[i].visible)
                        w += children[i].implicitWidth + 8
                return w
            }
            Repeater {
                id: chips
                model: content.model.chips
                StatusChip {
                    required property var modelData
                    objectName: "statusChip-" + modelData.minutes
                    label: modelData.label
                    selected: modelData.selected
                    colour: content.model.colour
                    onPressed: content.model.choose(modelData.minutes)
                }
            }
        }
    }
}
