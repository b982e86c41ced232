import QtQuick

// Builds a view of this module from its file with its properties given at creation (required
// ones included), whenever it is wanted, and afresh whenever they change.
//
//   ViewLoader { file: "WideLayout.qml"; properties: ({ model: homeModel }); wanted: homeModel.wide }
Loader {
    id: loader
    property string file
    property var properties: ({})
    property bool wanted: true
    property bool ready: false

    function build() {
        if (!ready)
            return
        if (wanted && file !== "")
            setSource(Qt.resolvedUrl(file), properties)
        else
            source = ""
    }
    onWantedChanged: build()
    onFileChanged: build()
    onPropertiesChanged: build()
    Component.onCompleted: {
        ready = true
        build()
    }
}
