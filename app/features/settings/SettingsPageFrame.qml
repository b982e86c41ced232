import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// Every settings page: its header (the section's own header on the home list, else a bar with
// the centred title and the back button) over a scrolling column of the page's sections, on
// the grouped page. The sections come as `content`, or as the frame's own children:
//
//   SettingsPageFrame { title: "About"; SettingsSection { ... } SettingsSection { ... } }
Item {
    id: frame
    property string title
    // A function, or null: then the back button pops the StackView that holds the page, and
    // the home list of the section without a close callback has none.
    property var backAction: null
    property bool homeList: false
    property Component content: null
    default property alias sections: given.data
    // The page's scrolling list, once the section has made it.
    property Flickable flickable: null
    // Runs before the page is left through its back control.
    signal leaving()

    readonly property bool canGoBack: backAction !== null || StackView.view !== null
    function goBack() {
        frame.leaving()
        if (frame.backAction)
            frame.backAction()
        else if (frame.StackView.view)
            frame.StackView.view.pop()
    }

    // Keeps the sections given as children until the page's column takes them in.
    Item {
        id: given
        visible: false
    }

    GroupedPage { anchors.fill: parent }

    SectionScroll {
        anchors.fill: parent
        section: frame.title
        GlassSection {
            anchors.fill: parent
            header: frame.homeList && frame.backAction === null ? plainHeader : barHeader
            body: Component {
                Flickable {
                    id: list
                    objectName: "settingsPageList"
                    contentWidth: width
                    contentHeight: column.height + FloatingHeader.height + 32
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    // A comfortable reading width in a wide window, 16 in from the sides below it.
                    Column {
                        id: column
                        y: list.FloatingHeader.height
                        width: Math.min(640, list.width - 32)
                        x: (list.width - width) / 2
                        Loader {
                            width: parent.width
                            active: frame.content !== null
                            sourceComponent: frame.content
                        }
                        Component.onCompleted: {
                            for (const section of Array.from(given.children))
                                section.parent = column
                        }
                    }
                    Component.onCompleted: frame.flickable = list
                }
            }
        }
    }

    Component {
        id: plainHeader
        PanelHeader { title: frame.title }
    }
    Component {
        id: barHeader
        WindowDragArea {
            id: bar
            width: parent ? parent.width : 320
            implicitHeight: 44 + 12
            readonly property bool scrolled: SectionScroll.scrolled
            // While the page is scrolled the title sits on a glass capsule; a tap on it
            // scrolls the page back up.
            Item {
                objectName: "pageTitle"
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 6
                width: Math.min(title.implicitWidth + 28, parent.width - 2 * 56)
                height: title.implicitHeight + 12
                LiquidPanel {
                    objectName: "titleCapsule"
                    anchors.fill: parent
                    visible: bar.scrolled && KivoGlass.useLiquidGlass
                    radius: 16
                    amount: 0
                    strength: visible ? 1 : 0
                    Behavior on strength { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                }
                KivoText {
                    id: title
                    anchors.centerIn: parent
                    width: parent.width - 28
                    text: frame.title
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: KivoTheme.titleMedium.font.pixelSize
                    font.family: KivoTheme.titleMedium.font.family
                    font.weight: Font.DemiBold
                    color: KivoTheme.onSurface
                }
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    enabled: bar.scrolled
                    onTapped: bar.SectionScroll.toTop()
                }
            }
            GlassBackButton {
                id: back
                objectName: "settingsBack"
                visible: frame.canGoBack
                Accessible.name: L10n.tr("Back")
                x: LayoutMirroring.enabled ? parent.width - width - 8 : 8
                y: 12
                Component.onCompleted: back.onPress = () => frame.goBack()
            }
        }
    }
}
