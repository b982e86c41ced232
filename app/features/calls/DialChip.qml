import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.L10n
import Kivo.Widgets

// One suggestion above the keypad: a picture (or a small icon), the name or number, and for
// the first chip its detail. Tapping fills the number.
AbstractButton {
    id: chip
    property string label          // shown as it is, digits localised
    property string detail
    property var avatar: null      // {name, username, avatarVersion, number}
    property string glyph: ""      // an icon of this module when there is no picture
    property bool spinning: false  // the finding chip's progress ring
    property bool glass: false
    property var tap: null

    property color ink: KivoTheme.onSurface
    property color detailInk: KivoTheme.onSurfaceVariant
    property bool darkGround: KivoTheme.dark
    property Item backdrop: KivoGlass.backdrop
    readonly property bool hasPicture: avatar !== null && avatar !== undefined
    height: 36
    implicitWidth: row.implicitWidth + (hasPicture || spinning ? 4 : 12) + 14
    focusPolicy: Qt.NoFocus
    onClicked: if (typeof tap === "function") tap()
    Accessible.name: label

    background: Item {
        Loader {
            anchors.fill: parent
            active: chip.glass
            sourceComponent: LiquidPanel { radius: 18; dark: chip.darkGround; backdrop: chip.backdrop }
        }
        Rectangle {
            anchors.fill: parent
            visible: !chip.glass
            radius: height / 2
            color: Qt.rgba(chip.ink.r, chip.ink.g, chip.ink.b, chip.darkGround ? 0.10 : 0.06)
            border.width: 0.5
            border.color: Qt.rgba(chip.ink.r, chip.ink.g, chip.ink.b, 0.06)
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: chip.ink
            opacity: chip.down ? 0.10 : chip.hovered ? 0.05 : 0
        }
    }
    contentItem: Item {
        Row {
            id: row
            x: chip.hasPicture || chip.spinning ? 4 : 12
            height: parent.height
            spacing: 7
            LayoutMirroring.enabled: false
            Item {
                width: chip.hasPicture || chip.spinning ? 28 : 16
                height: parent.height
                PersonAvatar {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chip.hasPicture
                    size: 28
                    // A glass avatar greys the monogram out against the glass chip.
                    glass: false
                    name: chip.hasPicture ? chip.avatar.name : ""
                    username: chip.hasPicture ? chip.avatar.username : ""
                    version: chip.hasPicture ? chip.avatar.avatarVersion : 0
                    number: chip.hasPicture ? chip.avatar.number : ""
                }
                SvgArt {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !chip.hasPicture && !chip.spinning && chip.glyph !== ""
                    width: 16
                    height: 16
                    color: chip.ink
                    source: chip.glyph === "" ? "" : "qrc:/qt/qml/Kivo/Calls/icons/" + chip.glyph + ".svg"
                }
                ActivitySpinner {
                    anchors.centerIn: parent
                    visible: chip.spinning
                    radius: 28 * 0.3
                    color: chip.ink
                    running: chip.spinning
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 150)
                text: { L10n.language; return L10n.localDigits(chip.label) }
                elide: Text.ElideRight
                color: chip.ink
                font.family: KivoTheme.bodyMedium.font.family
                font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                font.weight: Font.DemiBold
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.detail !== ""
                leftPadding: -1
                text: { L10n.language; return L10n.localDigits(chip.detail) }
                color: chip.detailInk
                font: KivoTheme.bodySmall.font
            }
        }
    }
}
