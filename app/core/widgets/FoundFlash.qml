import QtQuick
import Kivo.Widgets
import Kivo.Theme

// Around a list entry that a search found: when `found` turns on, the list scrolls the entry
// into view (three tenths down the free room) and the entry glows twice, then `done` is
// emitted so the owner can clear `found`. Removed midway, it emits nothing.
//
//   FoundFlash { found: FoundVoicemail.id === model.id; onDone: FoundVoicemail.clear(); VoicemailCard { ... } }
Item {
    id: root
    property bool found: false
    property real radius: 20
    default property alias content: body.data
    signal done()

    // The first child's own size: children that fill the box must not size it in turn.
    implicitWidth: body.children.length > 0 ? body.children[0].implicitWidth : 0
    implicitHeight: body.children.length > 0 ? body.children[0].implicitHeight : 0

    // The glow's progress, 0..1; it draws only while the glow runs.
    property real glow: 0
    readonly property real strength: glowing.running ? KitRules.glowStrength(glow) : 0
    readonly property bool flashing: scroll.running || glowing.running || pending

    property bool pending: false
    onFoundChanged: if (found) start()
    Component.onCompleted: if (found) start()

    function start() {
        pending = true
        afterFrame.restart()
    }
    // After the frame, once the list has laid the entry out.
    Timer {
        id: afterFrame
        interval: 0
        onTriggered: root.reveal()
    }

    function reveal() {
        if (!pending)
            return
        pending = false
        const list = KitRules.enclosingList(root)
        if (!list) {
            glowing.restart()
            return
        }
        const to = KitRules.revealContentY(list, root)
        if (KivoKit.reducedMotion) {
            list.contentY = to
            glowing.restart()
            return
        }
        scroll.target = list
        scroll.to = to
        scroll.restart()
    }
    Component.onDestruction: pending = false

    NumberAnimation {
        id: scroll
        property: "contentY"
        duration: 350
        easing.type: Easing.OutCubic
        onFinished: glowing.restart()
    }
    NumberAnimation {
        id: glowing
        target: root
        property: "glow"
        from: 0
        to: 1
        duration: 2400
        onFinished: root.done()
    }

    Item {
        id: body
        anchors.fill: parent
    }

    Rectangle {
        objectName: "glow"
        anchors.fill: parent
        visible: root.strength > 0
        radius: root.radius
        color: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, 0.32 * root.strength)
        border.width: 2
        border.color: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, root.strength)
    }
}
