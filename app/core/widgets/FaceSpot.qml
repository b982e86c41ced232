pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Kivo.Widgets

// One face of a face group: the caller's face view at the spot's size, less the bites of the
// faces laid over it.
Item {
    id: root
    // {x, y (centre), diameter, bites}; briefly undefined while its group is laid out anew
    required property var spot
    property Component face
    property var entry               // what the face shows
    readonly property var place: spot ? spot : ({ x: 0, y: 0, diameter: 0, bites: [] })
    readonly property real diameter: place.diameter
    readonly property bool bitten: place.bites.length > 0
    property Item view: null
    readonly property alias mask: shape

    x: place.x - diameter / 2
    y: place.y - diameter / 2
    width: diameter
    height: diameter

    Item {
        id: holder
        anchors.fill: parent
        // The software renderer runs no mask: faces overlap whole there.
        layer.enabled: root.bitten && !KivoKit.softwareRenderer
        layer.smooth: true
        layer.effect: OpacityMask { maskSource: root.mask }
    }

    FaceBites {
        id: shape
        anchors.fill: parent
        bites: root.place.bites
        visible: false
        layer.enabled: root.bitten && !KivoKit.softwareRenderer
    }

    function build() {
        if (view)
            view.destroy()
        view = face ? face.createObject(holder, { modelData: root.entry, diameter: root.diameter }) : null
        if (view)
            view.diameter = Qt.binding(() => root.diameter)
    }
    property bool built: false
    Component.onCompleted: {
        built = true
        build()
    }
    onFaceChanged: if (built) build()
    onEntryChanged: if (view) view.modelData = entry
}
