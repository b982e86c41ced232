import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The round call-back button at the end of call rows: 36 across, a stronger surface while its
// row is open in the caller pane; the tooltip is translated.
Item {
    id: button
    property string glyph: "qrc:/qt/qml/Kivo/Calls/icons/phone.svg"
    property color glyphColor: KivoTheme.primary
    property string tooltip: "Call back"
    property bool highlighted: false
    signal tapped()

    // Read by the window's focus frame.
    readonly property real radius: 18
    width: 36
    height: 36
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: { L10n.language; return L10n.tr(tooltip) }
    Keys.onSpacePressed: tapped()
    Keys.onReturnPressed: tapped()

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.highlighted ? KivoTheme.surfaceContainerHighest : KivoTheme.surfaceContainerHigh
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    SvgArt {
        anchors.centerIn: parent
        width: 18
        height: 18
        source: button.glyph
        color: button.glyphColor
    }
    // Takes the press for itself: the row around the button, which opens on a tap of its own,
    // does not see it.
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: button.tapped() }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: { L10n.language; return L10n.tr(tooltip) }
}
