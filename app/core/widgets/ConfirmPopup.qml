import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The modal confirmation that KivoKit.confirmAction opens: the glass alert or the plain one,
// over a barrier whose tap, like Escape and "Cancel", answers no.
T.Popup {
    id: popup
    objectName: "kivoConfirm"
    required property var request
    property bool glass: false
    property string title
    property string message
    property string actionLabel
    property real progress: 0

    modal: true
    dim: true
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    anchors.centerIn: parent
    padding: 0
    // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
    background: PressFloor {}
    implicitWidth: contentWidth + leftPadding + rightPadding
    implicitHeight: contentHeight + topPadding + bottomPadding
    width: Math.min(300, parent ? parent.width : 300) - 32
    height: implicitHeight

    T.Overlay.modal: Rectangle {
        color: popup.glass ? "#59000000" : (KivoTheme.dark ? "#7a000000" : "#33000000")
        Accessible.role: Accessible.Button
        Accessible.name: L10n.tr("Cancel")
    }

    enter: Transition {
        NumberAnimation { property: "progress"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "progress"; to: 0; duration: 200; easing.type: Easing.InCubic }
        NumberAnimation { property: "opacity"; to: 0; duration: 200; easing.type: Easing.InCubic }
    }

    contentItem: Loader {
        LayoutMirroring.enabled: L10n.rightToLeft
        LayoutMirroring.childrenInherit: true
        sourceComponent: popup.glass ? glassAlert : plainAlert
    }
    Component {
        id: glassAlert
        GlassAlert {
            title: popup.title
            message: popup.message
            actionLabel: popup.actionLabel
            progress: popup.progress
            onAnswered: yes => popup.answer(yes)
        }
    }
    Component {
        id: plainAlert
        PlainAlert {
            title: popup.title
            message: popup.message
            actionLabel: popup.actionLabel
            scale: 0.9 + 0.1 * popup.progress
            onAnswered: yes => popup.answer(yes)
        }
    }

    function answer(yes) {
        request.answer(yes)
        close()
    }
    onClosed: request.close()
}
