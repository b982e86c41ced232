import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The confirmation alert in the plain look, as the desktop draws its alerts: title and
// message on a raised card, the two answers side by side under a hairline, "Cancel" first.
PlainSurface {
    id: alert
    objectName: "plainAlert"
    property string title
    property string message
    property string actionLabel
    signal answered(bool yes)

    radius: 14
    // Opaque: nothing blurs what lies behind it, and text seen through would mix with its own.
    fill: KivoTheme.dark ? "#ff2c2c2e" : "#fff9f9fb"
    outline: KivoTheme.outlineVariant
    shadowColor: "#40000000"
    implicitWidth: 270
    implicitHeight: texts.implicitHeight + 40 + 44

    readonly property color hairline: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.14)

    ColumnLayout {
        id: texts
        spacing: 4
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16; topMargin: 20 }
        KivoText {
            Layout.fillWidth: true
            text: alert.title
            font: KivoTheme.type(600, KivoTheme.onSurface, 15, 1.3).font
            color: KivoTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        KivoText {
            Layout.fillWidth: true
            visible: alert.message !== ""
            text: alert.message
            font: KivoTheme.type(400, KivoTheme.onSurface, 13, 1.4).font
            color: KivoTheme.onSurface
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: buttons.top }
        height: 1
        color: alert.hairline
    }
    Row {
        id: buttons
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 44
        PlainAlertButton {
            objectName: "cancel"
            width: (parent.width - 1) / 2
            text: "Cancel"
            weight: 600
            onClicked: alert.answered(false)
        }
        Rectangle { width: 1; height: parent.height; color: alert.hairline }
        PlainAlertButton {
            objectName: "confirm"
            width: (parent.width - 1) / 2
            text: alert.actionLabel
            weight: 400
            labelColor: KivoTheme.error
            onClicked: alert.answered(true)
        }
    }

    component PlainAlertButton: T.AbstractButton {
        id: button
        property int weight: 400
        property color labelColor: KivoTheme.textButton
        height: 44
        hoverEnabled: true
        leftPadding: 8
        rightPadding: 8
        background: Rectangle {
            color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b,
                           button.down ? 0.10 : button.hovered ? 0.05 : 0)
        }
        // The label draws from the top of its own box: held in the middle of the button's height.
        contentItem: Item {
            implicitWidth: label.implicitWidth
            implicitHeight: label.implicitHeight
            KivoText {
                id: label
            objectName: "label"
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: KivoTheme.type(button.weight, button.labelColor, 15, 1.2).font
                color: button.labelColor
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Accessible.name: L10n.tr(text)
    }
}
