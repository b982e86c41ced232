import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The caller page's top bar, 56 high: back at the start, and once the page has scrolled past
// its header (or shows its history) a centred pill with the caller's face, name and second
// line, and a round call button with a green phone at the end (the header's own buttons do the
// calling until then). Glass or plain by the liquid-glass look.
Item {
    id: bar
    property string title
    property string second
    property string name
    property string number
    property bool compact: false
    property bool callable: true
    signal backTapped()
    signal callTapped()
    signal titleTapped()
    height: 56

    // The edge fade under the bar while the content scrolls beneath it.
    Rectangle {
        width: parent.width
        height: 72
        y: -bar.y
        visible: bar.compact
        gradient: Gradient {
            GradientStop { position: 0; color: KivoTheme.palette.groupedBackground }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    GlassBackButton {
        objectName: "callerBack"
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        onPress: () => bar.backTapped()
    }
    Item {
        id: pill
        objectName: "callerPill"
        anchors.centerIn: parent
        // From the texts' own widths: the row inside takes its width from the pill.
        readonly property real textWidth: Math.max(titleText.implicitWidth, secondText.visible ? secondText.implicitWidth : 0)
        width: Math.max(0, Math.min(26 + 8 + textWidth + 24, bar.width - 2 * 68))
        height: 44
        opacity: bar.compact ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
        Loader {
            anchors.fill: parent
            sourceComponent: KivoGlass.useLiquidGlass ? glassFace : plainFace
        }
        Component { id: glassFace; LiquidPanel { radius: 22; shadow: true; amount: 0; strength: 1 } }
        Component { id: plainFace; PlainPanel { radius: 22; shadow: true } }
        Row {
            id: pillRow
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            PersonAvatar {
                anchors.verticalCenter: parent.verticalCenter
                size: 26
                name: bar.name
                number: bar.number
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, pill.width - 26 - 8 - 24)
                Text {
                    id: titleText
                    width: parent.width
                    textFormat: Text.PlainText
                    text: bar.title
                    font.family: KivoTheme.bodyMedium.font.family
                    font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                    font.weight: Font.DemiBold
                    color: KivoTheme.onSurface
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: secondText
                    width: parent.width
                    visible: text !== ""
                    textFormat: Text.PlainText
                    text: bar.second
                    font: KivoTheme.labelSmall.font
                    color: KivoTheme.onSurfaceVariant
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: bar.titleTapped() }
    }
    Item {
        id: callButton
        objectName: "callerBarCall"
        visible: bar.callable && opacity > 0
        enabled: bar.callable && bar.compact
        opacity: bar.compact ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 220 } }
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 44; height: 44
        Loader {
            anchors.fill: parent
            sourceComponent: KivoGlass.useLiquidGlass ? glassCall : plainCall
        }
        Component { id: glassCall; LiquidPanel { circle: true; radius: 22; shadow: true; amount: 0; strength: 1 } }
        Component { id: plainCall; PlainPanel { radius: 22; shadow: true } }
        AbstractButton {
            anchors.fill: parent
            padding: 0
            Accessible.name: ToolTip.text
            contentItem: Item {
                SvgArt {
                    anchors.centerIn: parent
                    width: 20; height: 20
                    source: "qrc:/qt/qml/Kivo/Calls/icons/phone.svg"
                    color: "#34C759"
                }
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: { L10n.language; return L10n.tr("Call") }
            onClicked: bar.callTapped()
        }
    }
}
