pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Widgets

// Faces in a row, each overlapping the one before it, the first at the start edge. `face`
// builds one face: its root takes `modelData` (an entry of `faces`) and `diameter`.
//
//   FaceRow { faces: room.people; size: 18; face: PersonAvatar { property var modelData; property real diameter; size: diameter; name: modelData.name } }
Item {
    id: root
    property var faces: []
    property real size: 18
    property real step: 0.72
    property Component face

    readonly property var layout: KitRules.faceRow(faces.length, size, step, LayoutMirroring.enabled)
    width: layout.width
    height: layout.height
    implicitWidth: layout.width
    implicitHeight: layout.height

    Repeater {
        model: root.layout.spots
        FaceSpot {
            required property int index
            spot: root.layout.spots[index]
            face: root.face
            entry: spot ? root.faces[spot.face] : undefined
        }
    }
}
