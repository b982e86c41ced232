import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// One settings page: its header (the section's own header on the home list, a bar with a back
// button on a pushed page) over a scrolling column of the page's sections, on the grouped page.
Item {
    id: frame
    property string title
    // A function, or null: the home list of the section without a close callback has none.
    property var backAction: null
    property bool homeList: false
    property Component content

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
                    Item {
                        id: column
                        y: list.FloatingHeader.height
                        x: 16
                        width: list.width - 32
                        height: loader.height
                        Loader {
                            id: loader
                            width: parent.width
                            sourceComponent: frame.content
                        }
                    }
                    ScrollBar.vertical: KivoScrollBar {}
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
            width: parent ? parent.width : 320
            implicitHeight: 44 + 12
            KivoText {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 6
                width: parent.width - 2 * 56
                text: frame.title
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: KivoTheme.titleMedium.font.pixelSize
                font.family: KivoTheme.titleMedium.font.family
                font.weight: Font.DemiBold
                color: KivoTheme.onSurface
            }
            GlassBackButton {
                id: back
                objectName: "settingsBack"
                Accessible.name: L10n.tr("Back")
                x: LayoutMirroring.enabled ? parent.width - width - 8 : 8
                y: 12
                Component.onCompleted: back.onPress = function () {
                    if (frame.backAction)
                        frame.backAction()
                }
            }
        }
    }
}
