import QtQuick
import Kivo.Recents
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The sheet of "Call everyone again" (KivoKit.showGlassSheet): the people of an ended room,
// everyone picked at first, a tap picking or unpicking one; the pill closes the sheet with the
// picked numbers. `offer` is the model's {roomId, lastTime, candidates: [{name, number, subtitle}]}.
Column {
    id: content
    property var sheet: null
    property var offer: ({ candidates: [] })
    property RecentsModel model: null
    // The picked numbers; everyone at first.
    property var picked: offer.candidates.map(c => c.number)
    readonly property var pickedPeople: offer.candidates.filter(c => picked.indexOf(c.number) >= 0)
    readonly property string title: {
        L10n.language
        return pickedPeople.length === 0 ? L10n.tr("Pick who to call")
                                         : (model ? model.roomTitleOf(pickedPeople.map(c => c.name)) : "")
    }
    readonly property color green: "#34C759"
    width: 380
    spacing: 14
    topPadding: 12
    bottomPadding: 20

    function toggle(number) {
        const at = picked.indexOf(number)
        picked = at >= 0 ? picked.filter(n => n !== number) : picked.concat([number])
    }

    // The picked people's faces and the user's own, last; grows in whenever the picking changes.
    FaceCluster {
        id: faces
        objectName: "callAgainFaces"
        anchors.horizontalCenter: parent.horizontalCenter
        size: 76
        faces: content.pickedPeople.concat([{ name: L10n.tr("You"), number: "", you: true }])
        onFacesChanged: grow.restart()
        face: Component {
            PersonAvatar {
                required property var modelData
                required property real diameter
                size: diameter
                name: modelData.name
                number: modelData.number
                icon: modelData.you ? "person" : ""
            }
        }
        ParallelAnimation {
            id: grow
            NumberAnimation { target: faces; property: "opacity"; from: 0; to: 1; duration: 260 }
            NumberAnimation { target: faces; property: "scale"; from: 0.85; to: 1; duration: 260; easing.type: Easing.OutBack }
        }
    }
    Text {
        objectName: "callAgainTitle"
        width: content.width - 40
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: content.title
        font.family: KivoTheme.titleLarge.font.family
        font.pixelSize: 22
        font.weight: Font.Bold
        color: KivoTheme.onSurface
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        id: titleText
        // A new title fades in over 200 ms.
        onTextChanged: fade.restart()
        NumberAnimation { id: fade; target: titleText; property: "opacity"; from: 0.2; to: 1; duration: 200 }
    }
    Text {
        width: content.width - 40
        anchors.horizontalCenter: parent.horizontalCenter
        visible: content.offer.lastTime !== undefined && content.offer.lastTime !== ""
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: content.offer.lastTime || ""
        font: KivoTheme.bodySmall.font
        color: KivoTheme.onSurfaceVariant
        elide: Text.ElideRight
    }
    Flow {
        objectName: "callAgainPeople"
        visible: content.offer.candidates.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(content.width - 40, content.offer.candidates.length * 96 - 12)
        spacing: 12
        Repeater {
            model: content.offer.candidates
            delegate: Item {
                id: toggle
                required property var modelData
                readonly property bool on: content.picked.indexOf(modelData.number) >= 0
                width: 84
                height: 110
                activeFocusOnTab: true
                Accessible.role: Accessible.CheckBox
                Accessible.checked: on
                Accessible.name: modelData.name
                Keys.onSpacePressed: content.toggle(modelData.number)
                readonly property real radius: 12
                PersonAvatar {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 4
                    size: 52
                    name: toggle.modelData.name
                    number: toggle.modelData.number
                    opacity: toggle.on ? 1 : 0.4
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
                Rectangle {
                    x: parent.width / 2 + 14
                    y: 40
                    width: 20
                    height: 20
                    radius: 10
                    color: toggle.on ? content.green : KivoTheme.surfaceContainerHigh
                    border.width: 2
                    border.color: KivoTheme.surface
                    SvgArt {
                        anchors.centerIn: parent
                        visible: toggle.on
                        width: 12
                        height: 12
                        source: "qrc:/qt/qml/Kivo/Widgets/icons/check.svg"
                        color: "white"
                    }
                }
                Column {
                    y: 62
                    width: parent.width
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: toggle.modelData.name
                        font: KivoTheme.bodyMedium.font
                        color: toggle.on ? KivoTheme.onSurface : KivoTheme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: toggle.modelData.subtitle
                        font: KivoTheme.bodySmall.font
                        color: KivoTheme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                }
                TapHandler { onTapped: content.toggle(toggle.modelData.number) }
            }
        }
    }
    Text {
        visible: content.offer.candidates.length === 0
        width: content.width - 40
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: { L10n.language; return L10n.tr("No one in this conference has a number to call.") }
        font: KivoTheme.bodyMedium.font
        color: KivoTheme.onSurfaceVariant
        wrapMode: Text.WordWrap
    }
    // The pill: calls the picked people, in the order the room listed them.
    Rectangle {
        id: pill
        objectName: "callAgainPill"
        readonly property bool ready: content.pickedPeople.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: content.width - 40
        height: 48
        radius: 24
        color: ready ? content.green : KivoTheme.surfaceContainerHigh
        activeFocusOnTab: ready
        Accessible.role: Accessible.Button
        Accessible.name: pillText.text
        Keys.onReturnPressed: pill.press()
        Keys.onSpacePressed: pill.press()
        function press() {
            if (ready && content.sheet)
                content.sheet.finish(content.pickedPeople.map(c => c.number))
        }
        Text {
            id: pillText
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: { L10n.language; return pill.ready ? L10n.tr("Call") + " " + content.title : L10n.tr("Pick who to call") }
            font.family: KivoTheme.bodyLarge.font.family
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: pill.ready ? "white" : KivoTheme.onSurfaceVariant
            elide: Text.ElideRight
        }
        TapHandler { onTapped: pill.press() }
    }
    Text {
        width: content.width - 40
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: { L10n.language; return L10n.tr("You join first, on your own; their phones ring with your name.") }
        font: KivoTheme.bodySmall.font
        color: KivoTheme.onSurfaceVariant
        wrapMode: Text.WordWrap
    }
}
