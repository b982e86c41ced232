pragma ComponentBehavior: Bound
import QtQuick
import Kivo.App

// The root application view: the direction and text scale of the whole interface.
Item {
    id: app
    anchors.fill: parent

    RootModel { id: model }

    LayoutMirroring.enabled: model.rightToLeft
    LayoutMirroring.childrenInherit: true

    Root {
        anchors.fill: parent
        model: model
    }
}
