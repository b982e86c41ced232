import QtQuick
import Qt5Compat.GraphicalEffects
import Kivo.Theme
import Kivo.Widgets
import Kivo.LiquidTabs

// A tab bar on a glass body whose selection is a loupe: at rest the selected tab sits on a
// tinted platter; a touch lifts the loupe, which follows the finger on springs and magnifies
// the tab under it, squashes while it travels fast and springs to the chosen tab. Dragging
// past the ends stretches the whole bar. Tabs are drawn left to right whatever the text
// direction. Animation frames build nothing: the springs (LoupeTabBarState) move a layout, two
// transforms and the uniforms of the rows' shader.
//
//   LoupeTabBar { tabs: [{ icon: "person", label: "Contacts", badge: 0 }, …]; index: current
//                 onChanged: tab => current = tab }
Item {
    id: bar
    objectName: "loupeTabBar"
    // {icon, label, activeIcon, badge} (BottomBarTab or plain objects); at least one.
    property var tabs: []
    property int index: 0
    // False while the owner has no selected item: `index` is then only where the loupe rests.
    property bool hasSelection: true
    property real padding: 4
    property real leftPadding: padding
    property real topPadding: padding
    property real rightPadding: padding
    property real bottomPadding: padding
    // The body's shadows: [{color, y, blur}].
    property var shadows: []
    property color color: KivoTheme.onSurfaceVariant
    property color selectedColor: KivoTheme.onSurface
    // Colours laid one over the other (normal blending) as the resting platter.
    property var platterTints: []
    property Component badge: Component { NavBadge {} }
    // Badges on the start side of their icon or label, for right-to-left text (the tabs
    // themselves stay left to right).
    property bool mirrorBadges: false
    // 0: tabs show only their labels.
    property real iconSize: 22
    property real labelSize: 10.5
    // The user picked a tab (never the selected one while a selection is shown).
    signal changed(int tab)
    // A selection click as the loupe crosses a tab or a tap picks one.
    signal haptic()

    readonly property alias motion: motion
    implicitWidth: 320
    implicitHeight: 56

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    readonly property bool shaders: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property int count: Math.max(1, tabs.length)
    readonly property bool anyBadge: tabs.some(t => t && t.badge > 0)
    // The platter's tints laid over each other, premultiplied.
    readonly property vector4d platterColour: {
        let r = 0, g = 0, b = 0, a = 0
        for (const c of platterTints) {
            r = c.r * c.a + r * (1 - c.a)
            g = c.g * c.a + g * (1 - c.a)
            b = c.b * c.a + b * (1 - c.a)
            a = c.a + a * (1 - c.a)
        }
        return Qt.vector4d(r, g, b, a)
    }
    readonly property TabSelection selection: motion.selection

    LoupeTabBarState {
        id: motion
        objectName: "loupeTabBarState"
        anchors.fill: parent
        tabCount: bar.count
        index: bar.index
        hasSelection: bar.hasSelection
        leftPadding: bar.leftPadding
        topPadding: bar.topPadding
        rightPadding: bar.rightPadding
        bottomPadding: bar.bottomPadding
        color: bar.color
        onPicked: tab => bar.changed(tab)
        onHaptic: bar.haptic()

        Binding {
            target: bar.selection
            property: "area"
            value: Qt.size(area.width, area.height)
        }

        ListenableTransform {
            id: stretched
            anchors.fill: parent
            listenable: motion.stretchChanges
            transformFunction: motion.stretch

            Repeater {
                model: bar.shadows
                RectangularGlow {
                    required property var modelData
                    y: modelData.y || 0
                    // The transform view's content has the bar's size.
                    width: parent.width
                    height: parent.height
                    glowRadius: (modelData.blur || 0) / 2
                    spread: 0
                    color: modelData.color
                    cornerRadius: height / 2 + glowRadius
                }
            }

            // The body: its glass, the platter and the tabs outside the loupe.
            Item {
                id: body
                objectName: "loupeTabBarBody"
                anchors.fill: parent

                // What the loupe's glass sees: the bar's glass alone. Seeing the tabs as well,
                // its rim would bend pieces of the tabs outside it into the loupe.
                KivoLens {
                    id: bodyGlass
                    anchors.fill: parent
                    radius: height / 2
                    blur: 15
                    layer.enabled: bar.shaders
                }

                Item {
                    id: area
                    x: bar.leftPadding
                    y: bar.topPadding
                    width: Math.max(0, bar.width - bar.leftPadding - bar.rightPadding)
                    height: Math.max(0, bar.height - bar.topPadding - bar.bottomPadding)

                    // Where no shader draws: a still platter under the row.
                    Rectangle {
                        visible: !bar.shaders && bar.hasSelection
                        x: bar.selection.rect.x
                        y: bar.selection.rect.y
                        width: bar.selection.rect.width
                        height: bar.selection.rect.height
                        radius: Math.min(width, height) / 2
                        color: bar.platterColour.w > 0 ? Qt.rgba(bar.platterColour.x / bar.platterColour.w,
                            bar.platterColour.y / bar.platterColour.w, bar.platterColour.z / bar.platterColour.w,
                            bar.platterColour.w) : "transparent"
                        opacity: bar.selection.platterOpacity
                    }

                    TabRow {
                        id: plainRow
                        objectName: "plainRow"
                        anchors.fill: parent
                        tabs: bar.tabs
                        iconSize: bar.iconSize
                        labelSize: bar.labelSize
                        mirrorBadges: bar.mirrorBadges
                        color: motion.shownColor
                        highlighted: !bar.shaders && bar.hasSelection ? motion.selected : -1
                        highlightColor: bar.selectedColor
                        semantic: true
                        selected: bar.hasSelection ? motion.selected : -1
                        onActivated: tab => motion.semanticTap(tab)
                    }
                    TabRow {
                        id: selectedRow
                        anchors.fill: parent
                        visible: bar.shaders
                        tabs: bar.tabs
                        iconSize: bar.iconSize
                        labelSize: bar.labelSize
                        mirrorBadges: bar.mirrorBadges
                        color: bar.selectedColor
                        drawnSelected: true
                    }
                    ShaderEffectSource {
                        id: plainTexture
                        visible: false
                        sourceItem: bar.shaders ? plainRow : null
                        hideSource: true
                    }
                    ShaderEffectSource {
                        id: selectedTexture
                        visible: false
                        sourceItem: bar.shaders ? selectedRow : null
                        hideSource: true
                    }
                    // Both rows at rest; under a lifted loupe only what lies outside it.
                    LoupeRows {
                        objectName: "loupeTabRows"
                        visible: bar.shaders
                        part: motion.loupeVisible ? LoupeRows.Outside : LoupeRows.Both
                        selection: bar.selection
                        plainSource: plainTexture
                        selectedSource: selectedTexture
                        platterTint: bar.platterColour
                        count: bar.count
                        selectionShown: bar.hasSelection
                    }
                }
            }

            LoupeLayout {
                anchors.fill: parent
                selection: bar.selection
                leftPadding: bar.leftPadding
                topPadding: bar.topPadding
                rightPadding: bar.rightPadding
                bottomPadding: bar.bottomPadding
                visible: motion.loupeVisible

                ListenableTransform {
                    objectName: "loupe-tab-bar-loupe"
                    listenable: motion.jellyChanges
                    transformFunction: bar.selection.jellyTransform

                    LoupeShadowRing {
                        visible: bar.shaders && motion.pressAmount > 0
                        press: motion.pressAmount
                    }
                    KivoLens {
                        anchors.fill: parent
                        radius: 64
                        clear: true
                        strength: motion.pressAmount
                        magnification: 0.86
                        backdrop: bodyGlass
                    }
                }
            }

            // Over the lifted loupe's glass: the tab drawn selected and magnified in its shape,
            // then the badges, which the loupe never covers or magnifies.
            Item {
                x: bar.leftPadding
                y: bar.topPadding
                width: area.width
                height: area.height

                LoupeRows {
                    visible: bar.shaders && motion.loupeVisible
                    part: LoupeRows.Inside
                    selection: bar.selection
                    plainSource: plainTexture
                    selectedSource: selectedTexture
                    platterTint: bar.platterColour
                    count: bar.count
                    selectionShown: bar.hasSelection
                }
                TabRow {
                    objectName: "badgeRow"
                    anchors.fill: parent
                    visible: bar.anyBadge
                    tabs: bar.tabs
                    iconSize: bar.iconSize
                    labelSize: bar.labelSize
                    mirrorBadges: bar.mirrorBadges
                    badgeLayer: true
                    badge: bar.badge
                }
            }
        }
    }
}
