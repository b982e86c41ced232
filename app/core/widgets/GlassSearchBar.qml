pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The search bar: the search field with its action buttons and a cancel button, in a glass
// capsule with round glass buttons, or filled and with plain icon buttons. It takes the
// keyboard as soon as it is shown; Escape cancels unless `keyFilter` handled the key first.
//
//   GlassSearchBar {
//       hint: "Search"
//       actions: [{ icon: "dial-pad", tooltip: "Keypad", onTap: () => showKeypad() }]
//       onEdited: text => results.query = text
//       onCancelled: page.close()
//   }
Item {
    id: root
    property string hint          // English; shown translated
    property alias text: field.text
    // {icon, tooltip (English), onTap} for each button before the cancel button.
    property var actions: []
    // Sees every key first: function(event) answering true when it handled the key.
    property var keyFilter: null
    property bool glass: KivoGlass.useLiquidGlass
    readonly property alias input: field.input
    signal edited(string text)
    signal cancelled()

    implicitWidth: 360
    implicitHeight: root.glass ? 44 : 40

    readonly property var buttons: root.actions.concat([{ icon: "close", tooltip: "Cancel", onTap: () => root.cancelled() }])

    // After the first frame, so that the window can take the focus too.
    Timer {
        running: true
        interval: 0
        onTriggered: field.input.forceActiveFocus()
    }

    Item {
        id: box
        anchors.left: parent.left
        anchors.right: buttonRow.left
        anchors.leftMargin: 16
        anchors.rightMargin: root.glass ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        height: root.glass ? 44 : 40

        LiquidPanel {
            anchors.fill: parent
            visible: root.glass
            radius: 22
            shadow: true
            amount: 0
            strength: 1
        }

        SearchField {
            id: field
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            filled: !root.glass
            hint: root.hint
            onEdited: text => root.edited(text)
            keyHandler: event => {
                if (root.keyFilter && root.keyFilter(event))
                    return true
                if (event.key === Qt.Key_Escape) {
                    root.cancelled()
                    return true
                }
                return false
            }
        }
    }

    Row {
        id: buttonRow
        anchors.right: parent.right
        anchors.rightMargin: root.glass ? 16 : 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.glass ? 8 : 0
        Repeater {
            model: root.buttons
            Item {
                id: slot
                required property var modelData
                width: root.glass ? 44 : 40
                height: root.glass ? 44 : 40
                GlassIconButton {
                    visible: root.glass
                    icon: slot.modelData.icon
                    tooltip: slot.modelData.tooltip
                    iconSize: 22
                    onTapped: slot.modelData.onTap()
                }
                AbstractButton {
                    id: plain
                    objectName: "barButton"
                    readonly property string tooltipText: ToolTip.text
                    visible: !root.glass
                    width: 40
                    height: 40
                    padding: 0
                    Accessible.name: ToolTip.text
                    contentItem: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: KivoTheme.onSurface
                            opacity: plain.pressed ? 0.1 : plain.hovered ? 0.05 : 0
                        }
                        KivoIcon {
                            anchors.centerIn: parent
                            name: slot.modelData.icon
                            size: 24
                            color: KivoTheme.onSurfaceVariant
                        }
                    }
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: { L10n.language; return L10n.tr(slot.modelData.tooltip) }
                    onClicked: slot.modelData.onTap()
                }
            }
        }
    }
}
