import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The glass top bar of the room and conversation pages, 56 high over their content: a back
// button at the start, a centred title pill (faces, title, second line) once `compact`, and
// round glass actions at the end. `back` runs on the back button (else the page's stack pops).
Item {
    id: bar
    property string title
    property string subtitle
    property var faces: []          // [{name, number}] for the pill's avatar
    property bool compact: false
    property var back: null
    property var actions: []        // [{icon, tooltip, tap, objectName}]
    property real topInset: 0
    signal titleTapped()

    height: topInset + 56

    ScrollEdgeFade {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        shown: bar.compact
        headerHeight: 56
        topInset: bar.topInset
    }
    GlassBackButton {
        id: backButton
        objectName: "pageBack"
        anchors.left: parent.left
        anchors.leftMargin: 12
        y: bar.topInset + 6
    }
    // The button's own press pops its page's stack; the bar's back, when given, goes first.
    Component.onCompleted: backButton.onPress = function () {
        if (bar.back) {
            bar.back()
            return
        }
        const stack = backButton.enclosingStack()
        if (stack && stack.depth > 1)
            stack.pop()
    }
    // The pill stands centred, keeping clear of the back button and the actions; when the actions
    // leave too little room for its title there, it moves toward the back button rather than
    // cutting the title short.
    readonly property real startClear: 12 + 44 + 8
    readonly property real endClear: Math.max(startClear, ends.width + 16)
    readonly property real pillRoom: bar.width - startClear - endClear
    TextMetrics { id: titleSize; font.family: KivoTheme.titleSmall.font.family; font.pixelSize: KivoTheme.scaled(14); font.weight: Font.DemiBold; text: titleText.text }
    TextMetrics { id: subtitleSize; font: KivoTheme.labelSmall.font; text: bar.subtitle }
    Item {
        id: pill
        objectName: "pagePill"
        readonly property real leftX: Math.max(bar.startClear, Math.min((bar.width - width) / 2, bar.width - bar.endClear - width))
        x: bar.LayoutMirroring.enabled ? bar.width - leftX - width : leftX
        y: bar.topInset + 8
        height: 40
        width: Math.max(0, Math.min(bar.pillRoom, 8 + 26 + 8 + Math.max(titleSize.advanceWidth, subtitleSize.advanceWidth) + 14))
        opacity: bar.compact ? 1 : 0
        visible: opacity > 0 && width > 60
        Behavior on opacity { NumberAnimation { duration: 220 } }
        Loader {
            anchors.fill: parent
            sourceComponent: KivoGlass.useLiquidGlass ? glassPill : plainPill
        }
        Component { id: glassPill; LiquidPanel { radius: 20; amount: 0 } }
        Component { id: plainPill; PlainPanel { radius: 20 } }
        PersonAvatar {
            id: pillFace
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            size: 26
            name: bar.faces.length > 0 ? bar.faces[0].name : bar.title
            number: bar.faces.length > 0 ? bar.faces[0].number : ""
            icon: bar.faces.length === 0 ? "person" : ""
        }
        Column {
            anchors.left: pillFace.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: titleText
                width: parent.width
                textFormat: Text.PlainText
                text: { L10n.language; return L10n.localDigits(bar.title) }
                horizontalAlignment: Text.AlignLeft
                font.family: KivoTheme.titleSmall.font.family
                font.pixelSize: KivoTheme.scaled(14)
                font.weight: Font.DemiBold
                color: KivoTheme.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                visible: bar.subtitle !== ""
                width: parent.width
                textFormat: Text.PlainText
                text: bar.subtitle
                horizontalAlignment: Text.AlignLeft
                font: KivoTheme.labelSmall.font
                color: KivoTheme.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: bar.titleTapped() }
    }
    Row {
        id: ends
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: bar.topInset + 6
        spacing: 8
        Repeater {
            model: bar.actions
            GlassIconButton {
                required property var modelData
                objectName: modelData.objectName || ""
                icon: modelData.icon
                iconSize: 20
                tooltip: modelData.tooltip
                onTapped: modelData.tap()
            }
        }
    }
}
