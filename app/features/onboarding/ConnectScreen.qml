pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kivo.Onboarding
import Kivo.Theme
import Kivo.Widgets

// The sign-in screen: a connection code (or a pasted connection link), or a user name and
// password, for the organisation's Kivo server. Two columns from 860 wide, else one
// scrolling page; the brand panel and the form move between the two without being built
// again, so nothing typed or focused is lost. It is always dark; whoever shows it applies
// `forcesDark`.
Item {
    id: screen
    objectName: "connectScreen"
    readonly property bool forcesDark: true
    readonly property ConnectModel model: connectModel
    // The platform keeps these clear of content (nothing on the desktop).
    property real safeTop: 0
    property real safeBottom: 0
    readonly property bool wide: screenGeometry.wide

    ConnectModel { id: connectModel }
    ConnectLayout {
        id: screenGeometry
        width: screen.width
        // The window buttons in the strip across the top are kept clear like the platform's
        // inset: the narrow brand panel's logo and language toggle start below them.
        safeTop: Math.max(screen.safeTop, titleStrip.height - 12)
    }

    GlassBackdrop {
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            color: KivoTheme.surface
        }
        // A faint glow, so that glass over the page has something to bend.
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: "#00000000" }
                GradientStop { position: 1; color: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, 0.06) }
            }
        }
    }

    // Wide: the form's own scrolling column beside the brand panel.
    Flickable {
        id: formColumn
        objectName: "wideLayout"
        visible: screen.wide
        readonly property real startX: screenGeometry.contentX + screenGeometry.brandWidth + 16
        // Beside the brand panel, after it in reading order: on its left in Persian.
        x: screen.LayoutMirroring.enabled ? screen.width - startX - width : startX
        width: screenGeometry.formColumnWidth
        height: screen.height
        contentWidth: width
        // Centred by its height without an error, so an error grows it downwards only.
        readonly property real formY: Math.max(48, (height - form.restingHeight) / 2)
        contentHeight: Math.max(height, formY + form.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
    }

    // Narrow: one page, the brand panel across its top and the form below.
    Flickable {
        id: page
        objectName: "narrowLayout"
        visible: !screen.wide
        readonly property bool scrolled: contentY > 0
        anchors.fill: parent
        contentWidth: width
        contentHeight: brand.height + 28 + form.implicitHeight + 56 + screen.safeBottom
        boundsBehavior: Flickable.StopAtBounds
    }

    ConnectBrandPanel {
        id: brand
        parent: screen.wide ? screen : page.contentItem
        x: !screen.wide ? 0
            : screen.LayoutMirroring.enabled ? screen.width - screenGeometry.contentX - width : screenGeometry.contentX
        y: screen.wide ? 16 : 0
        width: screenGeometry.brandWidth
        height: screen.wide ? screen.height - 32 : implicitHeight
        model: connectModel
        geometry: screenGeometry
    }

    ConnectForm {
        id: form
        parent: screen.wide ? formColumn.contentItem : page.contentItem
        model: connectModel
        width: screenGeometry.formWidth
        x: ((screen.wide ? formColumn.width : screen.width) - width) / 2
        y: screen.wide ? formColumn.formY : brand.height + 28
    }

    // The band under the platform's top inset takes the page colour once the page is scrolled.
    Rectangle {
        width: screen.width
        height: screen.safeTop
        visible: !screen.wide
        color: KivoTheme.surface
        opacity: page.scrolled ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }

    // A part of the form that takes the keyboard focus scrolls into view (a short window cuts
    // the page off below the fields).
    function reveal(item) {
        const flick = screen.wide ? formColumn : page
        let inside = item
        while (inside && inside !== form)
            inside = inside.parent
        if (!inside)
            return
        const r = item.mapToItem(flick.contentItem, 0, 0, item.width, item.height)
        flick.contentY = screenGeometry.revealedContentY(flick.contentY, flick.height, flick.contentHeight,
                                                         r.y, r.y + r.height, 16)
    }
    Window.onActiveFocusItemChanged: reveal(Window.activeFocusItem)

    // The window is dragged from the strip across its top, which holds its buttons.
    TitleBarSpacer {
        id: titleStrip
        width: screen.width
        buttons: true
    }
}
