import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The modal choice sheet that KivoKit.showChoice (and a row menu without a point) opens at
// the bottom of the window: glass or plain as the look was when it opened. A tap outside,
// Escape or "Cancel" closes it without a value.
T.Popup {
    id: popup
    objectName: "kivoChoice"
    required property var request
    property bool glass: false
    property var actions: []
    property string title
    property string message

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property real gap: glass ? 12 : 8

    modal: true
    dim: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    padding: 0
    // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
    background: PressFloor {}
    implicitWidth: contentWidth + leftPadding + rightPadding
    implicitHeight: contentHeight + topPadding + bottomPadding
    width: Math.min(glass ? 320 : 440, windowWidth - 2 * gap)
    height: implicitHeight
    x: (windowWidth - width) / 2
    y: windowHeight - height - gap

    T.Overlay.modal: Rectangle {
        color: KivoTheme.dark ? "#7a000000" : "#33000000"
    }

    property real shift: 0
    enter: Transition {
        NumberAnimation { property: "shift"; from: 1; to: 0; duration: 335; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    exit: Transition {
        NumberAnimation { property: "shift"; to: 1; duration: 250; easing.type: Easing.InCubic }
        NumberAnimation { property: "opacity"; to: 0; duration: 250 }
    }

    contentItem: Loader {
        LayoutMirroring.enabled: L10n.rightToLeft
        LayoutMirroring.childrenInherit: true
        transform: Translate { y: popup.shift * (popup.height + popup.gap) }
        sourceComponent: popup.glass ? glassChoice : plainChoice
    }
    Component {
        id: glassChoice
        GlassChoice {
            title: popup.title
            message: popup.message
            actions: popup.actions
            onPicked: index => popup.pick(index)
            onCancelled: popup.close()
        }
    }
    Component {
        id: plainChoice
        PlainChoice {
            title: popup.title
            message: popup.message
            actions: popup.actions
            onPicked: index => popup.pick(index)
            onCancelled: popup.close()
        }
    }

    function pick(index) {
        request.answer(index)
        close()
    }
    onClosed: request.close()
}
