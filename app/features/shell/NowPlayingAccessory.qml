import QtQuick
import Kivo.Shell

// The recording capsule as the bottom bar's accessory.
Item {
    RecordingCapsule {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 8
    }
}
