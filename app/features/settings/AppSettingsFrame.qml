import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The frame the app-wide settings pages share: the grouped background, the back control when
// the page was pushed (or given `backAction`), the page's title and its sections in a column
// that scrolls, no wider than a comfortable reading width.
Item {
    id: frame
    property string title
    property var backAction: null
    default property alias sections: column.data
    readonly property alias flickable: flick
    // Runs before the page is left through its back control.
    signal leaving()

    readonly property bool canGoBack: backAction !== null || StackView.view !== null

    GroupedPage { anchors.fill: parent }

    GlassBackButton {
        id: back
        objectName: "backButton"
        visible: frame.canGoBack
        x: frame.LayoutMirroring.enabled ? frame.width - width - 12 : 12
        y: 8
    }
    Component.onCompleted: back.onPress = function () {
        frame.leaving()
        if (frame.backAction)
            frame.backAction()
        else if (frame.StackView.view)
            frame.StackView.view.pop()
    }

    KivoText {
        id: heading
        objectName: "pageTitle"
        x: column.x + 4
        y: back.visible ? back.y + back.height + 8 : 24
        width: column.width - 8
        text: frame.title
        font: KivoTheme.headlineSmall.font
        color: KivoTheme.onSurface
        elide: Text.ElideRight
        horizontalAlignment: frame.LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft
    }

    Flickable {
        id: flick
        anchors.top: heading.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: KivoScrollBar {}

        Column {
            id: column
            x: (flick.width - width) / 2
            width: Math.min(640, flick.width - 32)
        }
    }
}
