import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The text field of a search: a magnifier, the field with its hint, and a clear button once
// something is typed. `edited` follows every change of the text, the clear button's too.
//
//   SearchField { hint: "Search"; onEdited: text => list.filter(text) }
Item {
    id: root
    property bool filled: true
    property string hint          // English; shown translated
    property alias text: input.text
    // The field itself, for focus.
    readonly property alias input: input
    // Sees the field's keys first: function(event) answering true when it handled the key.
    property var keyHandler: null
    signal edited(string text)

    implicitWidth: 240
    implicitHeight: 40
    height: 40

    readonly property color iconColor: KivoTheme.onSurfaceVariant

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: root.filled ? KivoTheme.surfaceContainerHigh : "transparent"
    }

    Item {
        id: lead
        anchors.left: parent.left
        width: 40
        height: 40
        KivoIcon {
            anchors.centerIn: parent
            name: "search"
            size: 21
            color: root.iconColor
        }
    }

    TextInput {
        id: input
        objectName: "searchInput"
        activeFocusOnTab: true
        Accessible.name: { L10n.language; return L10n.tr(root.hint) }
        anchors.left: lead.right
        anchors.right: trail.left
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        font: KivoTheme.bodyMedium.font
        color: KivoTheme.onSurface
        selectionColor: KivoTheme.highlight
        selectedTextColor: KivoTheme.onSurface
        selectByMouse: true
        verticalAlignment: TextInput.AlignVCenter
        // The start edge, whatever the text: layout mirroring turns it right in Persian.
        horizontalAlignment: TextInput.AlignLeft
        inputMethodHints: Qt.ImhNoPredictiveText
        onTextEdited: root.edited(text)
        Keys.onPressed: event => {
            if (root.keyHandler)
                event.accepted = root.keyHandler(event) === true
        }

        KivoText {
            objectName: "hint"
            anchors.fill: parent
            visible: input.text === "" && input.preeditText === ""
            text: root.hint
            font: KivoTheme.bodyMedium.font
            color: root.iconColor
            maximumLineCount: 1
            elide: Text.ElideRight
            lineHeight: 1.3
        }
    }

    Item {
        id: trail
        anchors.right: parent.right
        width: input.text === "" ? 12 : 40
        height: 40
        AbstractButton {
            objectName: "clearButton"
            anchors.fill: parent
            visible: input.text !== ""
            padding: 0
            focusPolicy: Qt.NoFocus
            Accessible.name: ToolTip.text
            contentItem: Item {
                KivoIcon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 16
                    color: root.iconColor
                }
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: { L10n.language; return L10n.tr("Clear search") }
            onClicked: {
                input.clear()
                root.edited("")
            }
        }
    }
}
