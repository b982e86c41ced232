import QtQuick
import QtQuick.Layouts
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// One row of a settings card: an optional leading tile, the title with an optional subtitle,
// an optional value on the end side and an optional trailing mark. With a `tap` (a
// function) the whole row answers taps, Enter and Space.
//
//   SettingsRow { icon: SettingsIcon { icon: "bell" } title: "Sounds"; value: "On"
//                 trailing: SettingsChevron {} tap: () => stack.push(soundsPage) }
Item {
    id: row
    property Component icon
    property string title
    // The title is a name from outside (a device's, a phone code's): shown as it is, never translated.
    property bool titleVerbatim: false
    property string subtitle
    property string value
    // The value is a fact from outside read as one piece (a version text): shown as it is, in
    // one digit style, never translated.
    property bool valueVerbatim: false
    property Component trailing
    property var tap: null
    property bool centered: false
    property bool destructive: false
    readonly property bool tappable: typeof tap === "function"
    // Texts keep to the start side of the layout, whatever script they are in.
    readonly property int textAlignment: centered ? Text.AlignHCenter : LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft

    width: parent ? parent.width : implicitWidth
    implicitWidth: layout.implicitWidth + 32
    implicitHeight: Math.max(44, layout.implicitHeight + 16)
    activeFocusOnTab: tappable
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: titleVerbatim ? title : L10n.tr(title)

    function trigger() {
        if (tappable)
            tap()
    }
    Keys.onReturnPressed: trigger()
    Keys.onEnterPressed: trigger()
    Keys.onSpacePressed: trigger()

    Rectangle {
        anchors.fill: parent
        color: KivoTheme.onSurface
        opacity: !row.tappable ? 0 : press.pressed ? 0.10 : (hover.hovered || row.activeFocus) ? 0.05 : 0
    }
    HoverHandler { id: hover; enabled: row.tappable }
    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        id: press
        enabled: row.tappable
        onTapped: row.trigger()
    }

    RowLayout {
        id: layout
        anchors { fill: parent; leftMargin: 16; rightMargin: 16; topMargin: 8; bottomMargin: 8 }
        spacing: 0

        Loader {
            active: row.icon !== null
            visible: active
            sourceComponent: row.icon
            Layout.alignment: Qt.AlignVCenter
            Layout.rightMargin: 12
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            KivoText {
                Layout.fillWidth: true
                text: row.title
                verbatim: row.titleVerbatim
                font: KivoTheme.bodyMedium.font
                color: row.destructive ? KivoTheme.error : KivoTheme.onSurface
                horizontalAlignment: row.textAlignment
                wrapMode: Text.Wrap
            }
            KivoText {
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                font: KivoTheme.bodySmall.font
                color: KivoTheme.bodySmall.color
                horizontalAlignment: row.textAlignment
                wrapMode: Text.Wrap
            }
        }
        KivoText {
            id: valueText
            objectName: "value"
            visible: row.value !== ""
            Layout.leftMargin: 16
            Layout.maximumWidth: 280 - 16
            Layout.alignment: Qt.AlignVCenter
            text: row.value
            verbatim: row.valueVerbatim
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurfaceVariant
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: row.LayoutMirroring.enabled ? Text.AlignLeft : Text.AlignRight
        }
        Loader {
            active: row.trailing !== null
            visible: active
            sourceComponent: row.trailing
            Layout.alignment: Qt.AlignVCenter
            // A switch or a button right after the text keeps clear of a line that runs long.
            Layout.leftMargin: valueText.visible ? 0 : 12
        }
    }
}
