import QtQuick
import Kivo.Widgets
import Kivo.L10n

// The faces of a room's people ([{name, number}]), packed in a square of `size`; with nobody
// known yet, one face named "Conference" with the group glyph.
Item {
    id: root
    property var people: []
    property real size: 40
    width: size
    height: size

    PersonAvatar {
        objectName: "conferenceFace"
        visible: root.people.length === 0
        size: root.size
        name: { L10n.language; return L10n.tr("Conference") }
        icon: "../../History/icons/group"
    }
    FaceCluster {
        visible: root.people.length > 0
        size: root.size
        faces: root.people
        face: Component {
            PersonAvatar {
                required property var modelData
                required property real diameter
                size: diameter
                name: modelData.name
                number: modelData.number
                icon: modelData.number === "" || modelData.number === "Unknown" ? "person" : ""
            }
        }
    }
}
