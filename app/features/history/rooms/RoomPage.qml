import QtQuick
import QtQuick.Controls
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// One conference room: its faces and title, whether it is still live, joining it or calling
// everyone again, the room story, and the people with when they joined and left. The page
// keeps a stack of its own, so the conversation of a recording opens over it also in the
// caller pane. `closeAction` is what back does on the room itself (else the page's stack pops).
Item {
    id: page
    objectName: "roomPage"
    property string roomId
    property string title
    property real topInset: 0
    property var closeAction: null
    readonly property RoomPageModel model: room
    readonly property RoomStoryModel story: storyModel

    RoomPageModel {
        id: room
        roomId: page.roomId
        givenTitle: page.title
        onFailed: text => KivoKit.showToast(page, text)
        onToast: (text, kind) => KivoKit.showToast(page, text, kind)
    }
    // "Call everyone again" once the room has ended.
    CallAgainFlow { id: callAgain; context: page }

    RoomStoryModel { id: storyModel; roomId: page.roomId }

    function close() {
        if (page.closeAction)
            page.closeAction()
        else {
            for (let p = page.parent; p; p = p.parent) {
                if (p instanceof StackView && p.depth > 1) {
                    p.pop()
                    return
                }
            }
        }
    }
    function openConversation() {
        pages.push(conversation)
    }
    Component {
        id: conversation
        ConversationPage {
            kind: "conference"
            transcriptId: storyModel.recordingId
            title: storyModel.conversationTitle
            when: storyModel.partWhen
            voices: storyModel.voices
            live: storyModel.loaded
            playing: storyModel.playing
            loading: storyModel.loading
            enginePosition: Math.max(0, storyModel.position)
            duration: storyModel.length
            topInset: page.topInset
            onPlayRequested: (ms, autoplay) => storyModel.playFrom(ms, autoplay)
            onPauseRequested: storyModel.playPause()
        }
    }

    readonly property var tintPair: room.tintName === "" ? ["#F2A7C3", "#C86DD7"] : KivoKit.monogramColors(room.tintName)

    StackView {
        id: pages
        objectName: "roomPages"
        anchors.fill: parent
        initialItem: body
    }

    // A scope, so the stack handing its page the focus hands it on to the story.
    Component {
        id: body
        FocusScope {
            GroupedPage { anchors.fill: parent }
            // A wash of the first person's colours behind the faces, moving up with the list.
            Rectangle {
                width: parent.width
                height: 420
                y: -Math.min(600, Math.max(0, list.contentY))
                opacity: KivoTheme.dark ? 0.35 : 0.28
                gradient: Gradient {
                    GradientStop { position: 0; color: page.tintPair[0] }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            Flickable {
                id: list
                objectName: "roomList"
                anchors.fill: parent
                visible: room.listState === ListState.Rows
                contentHeight: column.height + page.topInset + 56 + 32
                boundsBehavior: Flickable.DragOverBounds
                clip: true
                Column {
                    id: column
                    y: page.topInset + 56 + 8
                    x: 16
                    width: list.width - 32
                    spacing: 12

                    FaceCluster {
                        anchors.horizontalCenter: parent.horizontalCenter
                        size: 110
                        faces: room.faces
                        face: roomFace
                    }
                    Text {
                        objectName: "roomTitle"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: room.title
                        font.family: KivoTheme.headlineSmall.font.family
                        font.pixelSize: KivoTheme.scaled(KivoTheme.headlineSmall.size)
                        font.weight: Font.Bold
                        color: KivoTheme.onSurface
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "roomStatus"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        textFormat: Text.PlainText
                        text: room.statusLine
                        font: KivoTheme.bodyMedium.font
                        color: room.live ? "#34C759" : KivoTheme.onSurfaceVariant
                        elide: Text.ElideRight
                    }
                    RoomAction {
                        anchors.horizontalCenter: parent.horizontalCenter
                        objectName: room.live ? "roomJoin" : "roomCallAgain"
                        live: room.live
                        onTapped: room.live ? room.join() : callAgain.start(page.roomId)
                    }
                    RoomStory {
                        width: parent.width
                        model: storyModel
                        you: ({ name: room.youName, username: room.youUsername, version: room.youVersion })
                        onConversationAsked: page.openConversation()
                    }
                    KivoText {
                        text: "PEOPLE"
                        font.family: KivoTheme.labelSmall.font.family
                        font.pixelSize: KivoTheme.scaled(KivoTheme.labelSmall.size)
                        font.weight: Font.DemiBold
                        font.letterSpacing: 0.6
                        color: KivoTheme.onSurfaceVariant
                    }
                    Rectangle {
                        width: parent.width
                        height: people.height
                        radius: 14
                        color: KivoTheme.palette.groupedCell
                        Column {
                            id: people
                            width: parent.width
                            Repeater {
                                model: room.people
                                PersonRow {
                                    width: people.width
                                    last: index === room.people.length - 1
                                    onTapped: room.openPerson(index)
                                }
                            }
                        }
                    }
                }
            }
            EmptyState {
                anchors.fill: parent
                visible: room.listState === ListState.Failed
                icon: "person"
                title: "Couldn't load this conference"
                text: "It may be older than the call history kept."
            }
            ActivitySpinner {
                anchors.centerIn: parent
                visible: room.listState === ListState.Loading
                radius: 10
                color: KivoTheme.onSurfaceVariant
            }
            PageTopBar {
                width: parent.width
                topInset: page.topInset
                title: room.title
                faces: room.faces
                compact: KivoGlass.useLiquidGlass && list.contentY > 190
                back: () => page.close()
                onTitleTapped: KivoKit.scrollToTop(list)
            }
        }
    }

    component RoomFace: Item {
        property var modelData
        property real diameter
        width: diameter
        height: diameter
        PersonAvatar {
            size: parent.diameter
            name: parent.modelData.name
            number: parent.modelData.number
            username: parent.modelData.you ? room.youUsername : ""
            version: parent.modelData.you ? room.youVersion : 0
            icon: !parent.modelData.you && parent.modelData.number === "" ? "person" : ""
        }
    }
    Component { id: roomFace; RoomFace {} }

    component RoomAction: AbstractButton {
        id: action
        property bool live: false
        signal tapped()
        implicitHeight: 44
        implicitWidth: actionRow.implicitWidth + 36
        Accessible.name: actionLabel.displayText
        onClicked: action.tapped()
        background: Rectangle {
            radius: 22
            color: action.live ? "#34C759" : Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, action.hovered ? 0.22 : 0.16)
        }
        contentItem: Item {
            Row {
                id: actionRow
                anchors.centerIn: parent
                spacing: 8
                SvgArt {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    source: action.live ? "qrc:/qt/qml/Kivo/Widgets/icons/phone.svg" : "qrc:/qt/qml/Kivo/History/icons/group-add.svg"
                    color: action.live ? "white" : KivoTheme.primary
                }
                KivoText {
                    id: actionLabel
                    anchors.verticalCenter: parent.verticalCenter
                    text: action.live ? "Join" : "Call everyone again"
                    font.family: KivoTheme.labelLarge.font.family
                    font.pixelSize: KivoTheme.scaled(KivoTheme.labelLarge.size)
                    font.weight: Font.DemiBold
                    color: action.live ? "white" : KivoTheme.primary
                }
            }
        }
    }

    component PersonRow: Item {
        id: person
        required property var modelData
        required property int index
        property bool last: false
        signal tapped()
        height: 60
        Accessible.role: modelData.you ? Accessible.StaticText : Accessible.Button
        Accessible.name: modelData.name
        PersonAvatar {
            id: face
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            size: 36
            name: person.modelData.you ? room.youName : person.modelData.name
            number: person.modelData.number
            username: person.modelData.you ? room.youUsername : ""
            version: person.modelData.you ? room.youVersion : 0
            icon: !person.modelData.you && person.modelData.number === "" ? "person" : ""
        }
        Column {
            anchors.left: face.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: person.modelData.name
                horizontalAlignment: Text.AlignLeft
                font: KivoTheme.bodyLarge.font
                color: KivoTheme.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                visible: text !== ""
                textFormat: Text.PlainText
                text: person.modelData.subtitle
                horizontalAlignment: Text.AlignLeft
                font: KivoTheme.bodySmall.font
                color: KivoTheme.onSurfaceVariant
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        Rectangle {
            visible: !person.last
            anchors.bottom: parent.bottom
            x: face.x + face.width + 12
            width: person.width - x
            height: 1
            color: KivoTheme.outlineVariant
            opacity: 0.5
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            enabled: !person.modelData.you
            onTapped: person.tapped()
        }
    }
}
