import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The filter menu that KitRules.showFilterMenu opens. With the glass look it is one glass
// surface that grows out of its anchor (the filter button, or the header capsule the button
// sits in) and shrinks back into it before the tapped option runs; without it, a card that
// fades and scales in below the anchor and runs the option as it goes. A tap outside, or
// Escape, closes it without running anything.
T.Popup {
    id: menu
    objectName: "kivoFilterMenu"
    required property var request
    property var groups: []
    property rect anchor
    property Component header: null
    property HeaderCapsule capsule: null

    // The look is chosen once, when the menu opens.
    property bool glass: true
    Component.onCompleted: glass = KivoGlass.useLiquidGlass

    readonly property bool rtl: L10n.rightToLeft
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property real menuX: KitRules.filterMenuX(anchor, windowWidth, rtl)
    readonly property real contentMax: KitRules.filterMenuContentMax(anchor, windowHeight)
    readonly property color accent: {
        const t = KivoKit.tintColors(KivoTheme.primary, KivoTheme.onPrimary, KivoTheme.dark)
        return t.fill
    }

    // The glass face shown: false first, true from the first frame, false again once closing.
    property bool faceOpen: false
    // 0 on the button, 1 on the open menu.
    property real morph: 0
    // The open menu's size, measured once.
    property size menuSize: Qt.size(0, 0)
    readonly property real cardHeight: cardBody.implicitHeight

    x: 0
    y: 0
    width: windowWidth
    height: windowHeight
    padding: 0
    margins: -1
    modal: true
    dim: false
    focus: true
    closePolicy: T.Popup.NoAutoClose
    // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
    background: PressFloor {}

    function dismiss(then) {
        if (!menu.request.close(then))
            return
        KivoKit.headerMenuOpen = false
        if (menu.glass) {
            menu.faceOpen = false
            shrink.restart()
        } else {
            // The card goes at once; what was tapped runs as it fades.
            cardOut.restart()
            menu.request.gone()
        }
    }

    function shown() {
        if (menu.request.closing || menu.request.ended)
            return
        menu.request.shown()
        KivoKit.headerMenuOpen = true
        if (menu.glass && menu.capsule)
            menu.capsule.open = true
        menu.faceOpen = true
        if (menu.glass)
            grow.restart()
        else
            cardIn.restart()
    }
    onOpened: firstFrame.start()
    Timer {
        id: firstFrame
        interval: 0
        onTriggered: menu.shown()
    }

    // The glass has settled back on the button: the real capsule shows again, then the menu goes.
    function morphEnded() {
        if (menu.faceOpen || !menu.request.closing)
            return
        if (menu.capsule)
            menu.capsule.open = false
        menu.request.gone()
        menu.close()
    }

    NumberAnimation {
        id: grow
        target: menu
        property: "morph"
        to: 1
        duration: 420
        easing.type: Easing.OutBack
        easing.overshoot: 0.9
    }
    NumberAnimation {
        id: shrink
        target: menu
        property: "morph"
        to: 0
        duration: 320
        easing.type: Easing.InOutCubic
        onFinished: menu.morphEnded()
    }

    contentItem: Item {
        id: stage
        focus: true
        LayoutMirroring.enabled: menu.rtl
        LayoutMirroring.childrenInherit: true
        Keys.onEscapePressed: menu.dismiss()

        Rectangle {
            id: barrier
            objectName: "barrier"
            anchors.fill: parent
            color: "#1F000000"
            Accessible.role: Accessible.Button
            Accessible.name: { L10n.language; return L10n.tr("Close") }
            opacity: menu.glass ? (menu.faceOpen ? 1 : 0) : card.opacity
            Behavior on opacity {
                enabled: menu.glass
                NumberAnimation { duration: 220 }
            }
            TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: menu.dismiss() }
        }

        // The glass look.
        Item {
            id: glassLook
            visible: menu.glass
            anchors.fill: parent

            readonly property rect shut: menu.anchor
            readonly property rect open: Qt.rect(menu.menuX, menu.anchor.y,
                menu.menuSize.width > 0 ? menu.menuSize.width : 260, Math.max(menu.anchor.height, menu.menuSize.height))
            function mix(a, b) { return a + (b - a) * menu.morph }

            RectangularGlow {
                objectName: "menuShadow"
                visible: menu.menuSize.height > 0
                x: glassLook.open.x
                y: glassLook.open.y + 6
                width: glassLook.open.width
                height: glassLook.open.height
                glowRadius: 16
                spread: 0
                cornerRadius: 24 + glowRadius
                color: KivoTheme.menuShadow
                opacity: menu.faceOpen ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 260 } }
            }

            KivoLens {
                id: lens
                objectName: "menuGlass"
                x: glassLook.mix(glassLook.shut.x, glassLook.open.x)
                y: glassLook.mix(glassLook.shut.y, glassLook.open.y)
                width: glassLook.mix(glassLook.shut.width, glassLook.open.width)
                height: glassLook.mix(glassLook.shut.height, glassLook.open.height)
                radius: menu.faceOpen ? 24 : KitRules.filterMenuShutRadius(menu.anchor)
                tint: !menu.faceOpen && menu.capsule && menu.capsule.active ? menu.accent : "transparent"
                amount: 0
                strength: 1

                // The button face: the capsule's actions drawn again, or the filter glyph.
                Item {
                    objectName: "buttonFace"
                    width: glassLook.shut.width
                    height: glassLook.shut.height
                    x: menu.rtl ? 0 : lens.width - width
                    opacity: 1 - Math.min(1, menu.morph * 2)
                    enabled: false
                    Loader {
                        anchors.verticalCenter: parent.verticalCenter
                        x: menu.rtl ? 0 : parent.width - width
                        sourceComponent: menu.capsule ? menu.capsule.contents : null
                    }
                    KivoIcon {
                        anchors.centerIn: parent
                        visible: !menu.capsule || !menu.capsule.contents
                        name: "filter"
                        size: 26
                        color: KivoTheme.onSurfaceVariant
                    }
                }
                Item {
                    width: menu.menuSize.width > 0 ? menu.menuSize.width : 260
                    height: lens.height
                    x: menu.rtl ? 0 : lens.width - width
                    opacity: Math.max(0, menu.morph * 2 - 1)
                    enabled: menu.faceOpen
                    FilterMenuOptions {
                        id: glassOptions
                        visible: menu.glass
                        width: parent.width
                        groups: menu.groups
                        header: menu.header
                        maxHeight: menu.contentMax
                        onPicked: option => menu.dismiss(option.onTap)
                        // Once per menu: the glass morphs to this size.
                        onImplicitHeightChanged: measuring.restart()
                        Component.onCompleted: measuring.restart()
                    }
                    Timer {
                        id: measuring
                        interval: 0
                        onTriggered: if (menu.menuSize.height === 0 && glassOptions.implicitHeight > 0)
                            menu.menuSize = Qt.size(glassOptions.width, glassOptions.implicitHeight)
                    }
                }
            }
        }

        // The card look.
        Item {
            id: card
            objectName: "card"
            visible: !menu.glass
            x: menu.menuX
            y: menu.anchor.y + menu.anchor.height + 6
            width: 260
            height: menu.cardHeight
            opacity: 0
            scale: 0.4
            transformOrigin: menu.rtl ? Item.TopLeft : Item.TopRight

            RectangularGlow {
                anchors.fill: parent
                anchors.topMargin: 6
                anchors.bottomMargin: -6
                glowRadius: 16
                spread: 0
                cornerRadius: 20 + glowRadius
                color: KivoTheme.menuShadow
            }
            Rectangle {
                id: cardFace
                anchors.fill: parent
                radius: 20
                color: KivoTheme.surfaceContainerHigh
                RoundedClip {
                    anchors.fill: parent
                    radius: 20
                    FilterMenuOptions {
                        id: cardBody
                        visible: !menu.glass
                        width: 260
                        groups: menu.groups
                        header: menu.header
                        maxHeight: menu.contentMax
                        onPicked: option => menu.dismiss(option.onTap)
                    }
                }
            }
        }
        ParallelAnimation {
            id: cardIn
            NumberAnimation { target: card; property: "opacity"; to: 1; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { target: card; property: "scale"; to: 1; duration: 200; easing.type: Easing.OutBack }
        }
        SequentialAnimation {
            id: cardOut
            ParallelAnimation {
                NumberAnimation { target: card; property: "opacity"; to: 0; duration: 200; easing.type: Easing.InCubic }
                NumberAnimation { target: card; property: "scale"; to: 0.4; duration: 200; easing.type: Easing.InCubic }
            }
            ScriptAction { script: menu.close() }
        }
    }
}
