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

    // The system's appearance chooses between the light and the dark theme (the desktop's colour
    // scheme, else the toolkit's palette), unless the screen shown is always dark.
    Binding {
        target: KivoTheme
        property: "dark"
        value: root.forcesDark || KivoTheme.appearsDark(KivoTheme.colorScheme, app.palette.window)
    }

    // Every glass segmented control of the app draws with the loupe tab bar, whichever screen
    // it stands on.
    Component {
        id: segmentedLoupe
        SegmentedLoupeBar {}
    }
    Component.onCompleted: {
        KivoGlass.segmentedTabBar = segmentedLoupe
        // The first theme is in: from here on a change of theme eases in.
        KivoTheme.transitionMs = 200
    }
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
