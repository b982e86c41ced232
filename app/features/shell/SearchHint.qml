import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// What the search shows instead of results: an icon (or a spinner while busy) over a short
// text, centred; on a page it sits a little above the middle.
Item {
    id: hint
    property string icon
    property string text          // English; shown translated
    property bool busy: false
    property bool inDialog: false

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: hint.inDialog ? 0 : -64
        spacing: 8
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            SvgArt {
                anchors.fill: parent
                visible: !hint.busy
                source: hint.icon === "" ? "" : (hint.icon === "search-off" ? "qrc:/qt/qml/Kivo/Shell/icons/"
                                                                            : "qrc:/qt/qml/Kivo/Widgets/icons/") + hint.icon + ".svg"
                color: KivoTheme.onSurfaceVariant
                opacity: 0.6
            }
            ActivitySpinner {
                anchors.centerIn: parent
                visible: hint.busy
                color: KivoTheme.onSurfaceVariant
            }
        }
        KivoText {
            objectName: "hintText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: hint.text
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
