pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Widgets

// Up to four faces packed in a square; from five on, three faces and a "+N" bubble. `face`
// builds one face: its root takes `modelData` (an entry of `faces`) and `diameter`. The same
// in both reading directions.
Item {
    id: root
    property var faces: []
    property real size: 40
    property Component face

    readonly property var layout: KitRules.faceCluster(faces.length, size)
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Repeater {
        model: root.layout.spots
        FaceSpot {
            required property int index
            spot: root.layout.spots[index]
            face: root.face
            entry: spot ? root.faces[spot.face] : undefined
        }
    }
    MoreBubble {
        objectName: "more"
        visible: !!root.layout.bubble
        readonly property var place: root.layout.bubble ? root.layout.bubble : ({ x: 0, y: 0, diameter: 0, more: 0 })
        x: place.x - width / 2
        y: place.y - height / 2
        count: place.more
        diameter: place.diameter
    }
}
