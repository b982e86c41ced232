// The heading row of a day in a day-grouped list. The theme gives its small title font and
// on-surface-variant colour.
import QtQuick
import Kivo.L10n

Item {
    id: header
    required property string label
    property font font
    property color color: "gray"

    implicitWidth: text.implicitWidth + 24
    implicitHeight: text.implicitHeight + 24 + 8

    KivoText {
        id: text
        text: header.label
        font: header.font
        color: header.color
        elide: Text.ElideRight
        anchors {
            left: parent.left
            right: parent.right
            top: parent.top
            topMargin: 24
            leftMargin: 12
            rightMargin: 12
        }
    }
}
