import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The mark of a recorded call by its AI state: a summary, a transcript, or only the recording.
Item {
    id: mark
    property string ai: ""
    property real size: 14
    // Run on a click when given (the row's recording opens in the sheet).
    property var tap: null
    width: size
    height: size
    Accessible.role: Accessible.StaticText
    Accessible.name: ToolTip.text

    SvgArt {
        anchors.fill: parent
        source: mark.ai === "summary" ? "qrc:/qt/qml/Kivo/Widgets/icons/star-cluster.svg"
              : mark.ai === "transcript" ? "qrc:/qt/qml/Kivo/History/icons/quote.svg"
              : "qrc:/qt/qml/Kivo/Widgets/icons/microphone.svg"
        color: mark.ai === "summary" ? KivoTheme.primary : KivoTheme.onSurfaceVariant
    }
    HoverHandler { id: hover }
    // Takes the click, so the row under it does not open its caller as well.
    MouseArea {
        anchors.fill: parent
        anchors.margins: -4
        enabled: typeof mark.tap === "function"
        cursorShape: Qt.PointingHandCursor
        onClicked: mark.tap()
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: {
        L10n.language
        return ai === "summary" ? L10n.tr("Summarized") : ai === "transcript" ? L10n.tr("Transcribed") : L10n.tr("Recorded")
    }
}
