import QtQuick
import Kivo.L10n
import Kivo.Theme
import Kivo.Widgets

// A glass sheet that lists people: who heard a recording, who has seen a message and who has
// not yet. Each person is {name, username, version, when}; `when` (English, "" for none) stands
// under the name or at the row's end. It has no actions: a tap outside or a drag down closes it.
//
//   KivoKit.showGlassSheet(item, Qt.createComponent(...)) with
//   PeopleSheet { title: "Heard by"; people: listeners; faceSize: 32; whenBelow: true }
Item {
    id: content
    property var sheet: null
    property string title: ""
    // Shown when `people` is empty; "" shows nothing.
    property string emptyText: ""
    property var people: []
    // A second group under its own subtitle; left out while empty.
    property string laterTitle: ""
    property var later: []
    property real faceSize: 36
    property bool whenBelow: false

    width: parent ? parent.width : 380
    // At most 60 % of the window; the rest scrolls.
    height: Math.min(column.implicitHeight, content.Window.height > 0 ? content.Window.height * 0.6 : 480)
    implicitHeight: height

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: parent.width
            padding: 16
            spacing: 4

            Item {
                width: column.width - 2 * column.padding
                height: 40
                KivoText {
                    objectName: "peopleSheetTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    text: content.title
                    font: KivoTheme.titleMedium.font
                    color: KivoTheme.onSurface
                }
            }
            KivoText {
                visible: content.people.length === 0 && content.emptyText !== ""
                width: column.width - 2 * column.padding
                text: content.emptyText
                wrapMode: Text.Wrap
                font: KivoTheme.bodyMedium.font
                color: KivoTheme.onSurfaceVariant
            }
            Repeater {
                model: content.people
                delegate: personRow
            }
            Item {
                visible: content.later.length > 0
                width: 1
                height: 12
            }
            KivoText {
                visible: content.later.length > 0
                width: column.width - 2 * column.padding
                text: content.laterTitle
                font: KivoTheme.titleSmall.font
                color: KivoTheme.onSurfaceVariant
            }
            Repeater {
                model: content.later
                delegate: personRow
            }
        }
    }

    Component {
        id: personRow
        Item {
            id: person
            required property var modelData
            readonly property string when: modelData.when ? modelData.when : ""
            width: column.width - 2 * column.padding
            height: Math.max(content.faceSize, lines.implicitHeight) + 12
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.name + (when !== "" ? ", " + L10n.localDigits(L10n.tr(when)) : "")

            PersonAvatar {
                id: face
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                size: content.faceSize
                name: person.modelData.name
                username: person.modelData.username ? person.modelData.username : ""
                version: person.modelData.version ? person.modelData.version : 0
            }
            Column {
                id: lines
                anchors.left: face.right
                anchors.leftMargin: 12
                anchors.right: trailing.left
                anchors.rightMargin: trailing.visible ? 8 : 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: L10n.localDigits(person.modelData.name)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: KivoTheme.bodyLarge.font
                    color: KivoTheme.onSurface
                    horizontalAlignment: Text.AlignLeft
                }
                KivoText {
                    visible: content.whenBelow && person.when !== ""
                    width: parent.width
                    text: person.when
                    elide: Text.ElideRight
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.onSurfaceVariant
                }
            }
            KivoText {
                id: trailing
                visible: !content.whenBelow && person.when !== ""
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? implicitWidth : 0
                text: person.when
                font: KivoTheme.bodySmall.font
                color: KivoTheme.onSurfaceVariant
            }
        }
    }
}
