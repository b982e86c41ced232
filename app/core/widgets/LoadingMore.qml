import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The row at the end of a paged list while older entries load: a spinner and an optional
// label, centred. While it exists its list counts as loading more (LoadingMoreLists).
//
//   ListView { footer: LoadingMore { width: ListView.view.width; label: "Loading older calls" } }
Item {
    id: root
    property string label
    width: parent ? parent.width : implicitWidth
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 32

    LoadingMoreMark { id: mark }
    readonly property Item list: mark.list

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        ActivitySpinner {
            objectName: "loadingMoreSpinner"
            anchors.verticalCenter: parent.verticalCenter
            running: visible && mark.shown
            radius: 8
            color: KivoTheme.onSurfaceVariant
        }
        KivoText {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.label !== ""
            text: root.label
            font: KivoTheme.bodySmall.font
            color: KivoTheme.onSurfaceVariant
        }
    }
}
