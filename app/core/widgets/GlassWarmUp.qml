import QtQuick
import Kivo.Widgets

// Around the home shell: right after it appears, two tiny lenses, out of sight in the top
// left corner, make the glass programs load and run once. After 1200 ms it only passes
// its content through. With the glass look off it never builds a lens.
Item {
    id: root
    default property alias content: body.data
    property bool warming: true
    readonly property bool lensesShown: warmers.active

    Timer {
        interval: 1200
        running: true
        onTriggered: root.warming = false
    }

    Item {
        id: body
        anchors.fill: parent
    }

    Loader {
        id: warmers
        active: root.warming && KivoGlass.useLiquidGlass
        x: 0
        y: 0
        width: 4
        height: 2
        enabled: false
        sourceComponent: Row {
            KivoLens { width: 2; height: 2; radius: 1 }
            KivoLens { width: 2; height: 2; radius: 1 }
        }
    }
}
