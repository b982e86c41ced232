import QtQuick

// Holds one view of a fixture at the window's size, mirrored for a right-to-left language.
Item {
    id: stage
    property bool persian: false
    property url source
    readonly property Item view: loader.item
    LayoutMirroring.enabled: persian
    LayoutMirroring.childrenInherit: true

    Loader {
        id: loader
        anchors.fill: parent
        source: stage.source
    }
}
