import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n
import Kivo.LiquidTabs

// The narrow layout's floating bottom bar: the section tabs, an optional round action at the
// end and an optional accessory capsule above. Folded, the tabs shrink into a 56 px circle of
// the current section's icon and the accessory slides down beside it. The owner places it
// 14 in from the sides and NavRules.bottomGap(inset) above the bottom; its height follows the
// accessory and the fold (NavRules.clearance says how much room it covers).
//
//   GlassNavBar { items: [{ icon: "call", activeIcon: "call-fill", label: qsTr("Calls"), badge: 0 }, …]
//                 index: current; onSelect: i => current = i; folded: false
//                 action: ({ icon: "search", label: qsTr("Search"), tap: openSearch }) }
Item {
    id: bar
    objectName: "glassNavBar"
    // GlassNavItem or {icon, activeIcon, label, badge}, in display order, labels translated.
    property var items: []
    // The current item; -1 when none is.
    property int index: -1
    // GlassNavAction or {icon, label, tap}, or null.
    property var action: null
    // GlassNavAccessory or {child (a Component), label, tap (optional)}, or null.
    property var accessory: null
    property bool folded: false
    property bool liquidGlass: KivoGlass.useLiquidGlass
    signal select(int index)
    signal unfold()
    // A selection click (nothing on this platform drives one yet).
    signal haptic()

    readonly property bool rtl: LayoutMirroring.enabled
    readonly property color chosen: KivoKit.looksLikeCallGreen(KivoTheme.primary) ? KivoTheme.onSurface : KivoTheme.primary
    readonly property color muted: KivoTheme.onSurfaceVariant

    implicitWidth: 360
    implicitHeight: morph.height

    // The morphing body's state: the fold and the accessory's show, both raw 0..1, and the
    // accessory kept while it animates out.
    // Set once when the bar is made (a bar made folded or with an accessory starts that way),
    // then only by the animations: no bindings for them to fight.
    property real fold: 0
    property real show: 0
    property bool showing: true
    property var kept: null
    property bool hadAccessory: false
    // An owner that fills the bar in right after making it (a Loader's onLoaded) still gets a
    // bar that starts in that state: changes before the first turn of the event loop jump.
    property bool started: false
    function takeState() {
        folding.stop()
        showingAnimation.stop()
        fold = folded ? 1 : 0
        show = accessory ? 1 : 0
        showing = true
        kept = accessory
        hadAccessory = !!accessory
    }
    Component.onCompleted: {
        takeState()
        startTimer.start()
    }
    Timer {
        id: startTimer
        interval: 0
        onTriggered: bar.started = true
    }

    NumberAnimation {
        id: folding
        target: bar
        property: "fold"
    }
    onFoldedChanged: {
        if (!started)
            return takeState()
        folding.stop()
        folding.to = folded ? 1 : 0
        folding.duration = 420 * Math.abs(folding.to - fold)
        folding.start()
    }

    NumberAnimation {
        id: showingAnimation
        target: bar
        property: "show"
        onFinished: {
            if (!bar.showing && !bar.accessory)
                bar.kept = null
        }
    }
    onAccessoryChanged: {
        if (!started)
            return takeState()
        const has = !!accessory
        if (has) {
            kept = accessory
            runShow(true)
        } else if (hadAccessory) {
            runShow(false)
        }
        hadAccessory = has
    }
    function runShow(forwards) {
        showingAnimation.stop()
        showing = forwards
        showingAnimation.to = forwards ? 1 : 0
        showingAnimation.duration = (forwards ? 560 : 540) * Math.abs(showingAnimation.to - show)
        showingAnimation.start()
    }

    MorphingBarGeometry {
        id: morph
        width: bar.width
        action: !!bar.action
        keptAccessory: !!bar.kept
        fold: bar.fold
        show: bar.show
        showing: bar.showing
        liquidGlass: bar.liquidGlass
    }
    // A rectangle measured from the start edge, on screen.
    function placed(r) { return rtl ? Qt.rect(width - r.x - r.width, r.y, r.width, r.height) : r }

    // The accessory, under the tab area.
    NavPiece {
        id: accessoryPiece
        objectName: "navAccessory"
        readonly property rect at: bar.placed(morph.accessoryRect)
        visible: morph.accessory
        // Nothing in it answers until it has fully come in.
        enabled: morph.accessoryTaps
        liquidGlass: bar.liquidGlass
        x: at.x
        y: at.y
        width: at.width
        height: at.height
        label: bar.kept ? bar.kept.label : ""
        tap: morph.accessoryTaps && bar.kept && typeof bar.kept.tap === "function" ? bar.kept.tap : null
        onHaptic: bar.haptic()
        transform: Scale {
            origin.x: bar.rtl ? accessoryPiece.width - morph.accessoryScaleOrigin.x : morph.accessoryScaleOrigin.x
            origin.y: morph.accessoryScaleOrigin.y
            xScale: morph.accessoryScale
            yScale: morph.accessoryScale
        }
        Loader {
            x: bar.rtl ? accessoryPiece.width - width : 0
            width: morph.accessoryFullWidth
            height: accessoryPiece.height
            sourceComponent: bar.kept ? (bar.kept.child || null) : null
        }
    }

    // The tab area: the loupe tab bar with its own glass while unfolded with the liquid-glass
    // look, else a capsule with the frosted tab row or, folded, the current icon.
    LiquidTabs {
        id: liquid
        readonly property rect at: bar.placed(morph.tabs)
        visible: morph.loupe
        enabled: visible
        x: at.x
        y: at.y
        width: at.width
        items: bar.items
        current: bar.index
        rightToLeft: bar.rtl
        chosen: bar.chosen
        muted: bar.muted
        onSelect: i => bar.select(i)
        onHaptic: bar.haptic()
    }
    NavPiece {
        id: capsule
        objectName: "navTabCapsule"
        readonly property rect at: bar.placed(morph.tabs)
        visible: !morph.loupe
        liquidGlass: bar.liquidGlass
        x: at.x
        y: at.y
        width: at.width
        height: at.height
        label: morph.unfoldTap ? L10n.tr("Show tabs") : ""
        tap: morph.unfoldTap ? () => bar.unfold() : null
        onHaptic: bar.haptic()

        FrostedTabs {
            objectName: "frostedTabs"
            visible: morph.frostedOpacity > 0
            opacity: morph.frostedOpacity
            x: bar.rtl ? capsule.width - width : 0
            width: morph.unfoldedTabsWidth
            height: capsule.height
            items: bar.items
            index: bar.index
            chosen: bar.chosen
            muted: bar.muted
            interactive: morph.frostedTaps
            onPicked: i => bar.select(i)
            onHaptic: bar.haptic()
        }
        TabGlyph {
            objectName: "foldedIcon"
            anchors.centerIn: parent
            visible: morph.iconOpacity > 0
            opacity: morph.iconOpacity
            size: 24
            readonly property var item: bar.items.length > 0
                ? bar.items[bar.index >= 0 && bar.index < bar.items.length ? bar.index : 0] : null
            name: item ? (item.activeIcon || item.icon) : ""
            color: bar.chosen
        }
    }

    NavPiece {
        objectName: "navAction"
        readonly property rect at: bar.placed(morph.actionRect)
        visible: !!bar.action
        liquidGlass: bar.liquidGlass
        x: at.x
        y: at.y
        width: at.width
        height: at.height
        label: bar.action ? bar.action.label : ""
        tap: bar.action && typeof bar.action.tap === "function" ? bar.action.tap : null
        onHaptic: bar.haptic()
        TabGlyph {
            anchors.centerIn: parent
            size: 24
            name: bar.action ? bar.action.icon : ""
            color: bar.muted
        }
    }
}
