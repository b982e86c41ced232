import QtQuick
import Kivo.App
import Kivo.Theme
import Kivo.Widgets
import Kivo.LiquidTabs

// The root application view: the direction and text scale of the whole interface.
Item {
    id: app
    anchors.fill: parent

    RootModel { id: model }

    // The system's appearance chooses between the light and the dark theme, unless the screen
    // shown is always dark.
    Binding { target: KivoTheme; property: "dark"; value: root.forcesDark || app.palette.window.hslLightness < 0.5 }

    // Every glass segmented control of the app draws with the loupe tab bar, whichever screen
    // it stands on.
    Component {
        id: segmentedLoupe
        SegmentedLoupeBar {}
    }
    Component.onCompleted: KivoGlass.segmentedTabBar = segmentedLoupe
    Component.onDestruction: if (KivoGlass.segmentedTabBar === segmentedLoupe) KivoGlass.segmentedTabBar = null

    LayoutMirroring.enabled: model.rightToLeft
    LayoutMirroring.childrenInherit: true

    Root {
        id: root
        anchors.fill: parent
        model: model
    }

    FocusFrame {}
    ThemedToolTips {}
    KivoScrollBehavior {}
}
