import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.L10n
import Kivo.Theme
import Kivo.CallScreen
import Kivo.Navigation

// The call in front: who is on the line, what the call does and for how long, the other calls
// beside it and the buttons that act on it, over its background. It always draws dark.
DismissWhenEnded {
    id: screen
    objectName: "callScreen"
    property CallScreenModel model: CallScreenModel {}
    property bool glass: KivoGlass.useLiquidGlass
    // Open a chat or an SMS with the caller, decline with a short text: the model offers them
    // when the caller can be texted; whoever shows the screen may put others in their place.
    // Without them there is no "Message".
    property var messageAction: model.offersMessage ? function(from) { screen.startMessage(from) } : null
    property var quickReply: model.offersQuickReply ? function(text) { screen.model.quickReply(text) } : null
    // The room the window keeps at the top (its title bar's strip), added to the screen's own.
    property real topInset: 0
    readonly property bool compact: height < 700
    readonly property bool incomingLayout: model.ringingIn && !model.inRoom
    readonly property bool forcesDark: true

    ended: model.ended
    onDismiss: model.dismiss()
    Connections {
        target: screen.model
        function onFailed(text) { KivoKit.showToast(screen, text, { error: true }) }
        function onToast(text, kind) { KivoKit.showToast(screen, text, kind) }
    }
    // Digits typed on the keyboard during the call (type-to-dial) go to its keypad.
    Connections {
        target: Navigation
        enabled: screen.visible
        function onCallKeypadInput(character) { screen.model.typeDigit(character) }
    }
    clip: true

    Backdrop {
        anchors.fill: parent
        kind: screen.model.backdrop
        shader: screen.model.auroraShader
        star: screen.model.showStar
        name: screen.model.name
        number: screen.model.remoteNumber
        username: screen.model.username
        avatarVersion: screen.model.avatarVersion
        hasPhoto: screen.model.hasPhoto
        held: screen.model.held
    }

    Item {
        id: page
        anchors.fill: parent
        anchors.margins: 16
        anchors.topMargin: 12 + screen.topInset

        // top bar
        Item {
            id: topBar
            width: parent.width
            height: 44
            AbstractButton {
                objectName: "transferBack"
                visible: screen.model.panel === CallScreenModel.Transfer
                // The start edge: the right in a right-to-left interface.
                anchors.left: parent.left
                width: 44
                height: 44
                focusPolicy: Qt.NoFocus
                onClicked: screen.model.showPanel(CallScreenModel.Controls)
                Accessible.name: { L10n.language; return L10n.tr("Back") }
                background: Item {
                    LiquidPanel { anchors.fill: parent; circle: true; visible: screen.glass; backdrop: null; dark: true }
                    Rectangle { anchors.fill: parent; radius: 22; visible: !screen.glass; color: Qt.rgba(1, 1, 1, 0.14) }
                }
                contentItem: Item {
                    CallIcon {
                        anchors.centerIn: parent
                        name: "back"
                        size: 22
                        transform: Scale { origin.x: 11; xScale: L10n.rightToLeft ? -1 : 1 }
                    }
                }
            }
            Item {
                anchors.centerIn: parent
                visible: screen.model.lineNumber !== ""
                width: via.implicitWidth + 28
                height: 30
                LiquidPanel { anchors.fill: parent; radius: 15; visible: screen.glass; backdrop: null; dark: true }
                Rectangle { anchors.fill: parent; radius: 15; visible: !screen.glass; color: Qt.rgba(1, 1, 1, 0.14) }
                KivoText {
                    font.family: KivoTheme.bodyFamily
                    id: via
                    anchors.centerIn: parent
                    text: L10n.tr("via") + " " + L10n.localDigits(screen.model.lineNumber)
                    color: "white"
                    font.pixelSize: KivoTheme.scaled(13)
                }
            }
        }

        CallBand {
            id: band
            anchors.top: topBar.bottom
            anchors.topMargin: implicitHeight > 0 ? 8 : 0
            width: parent.width
            model: screen.model
            glass: screen.glass
            visible: !screen.incomingLayout
        }

        Item {
            id: callerArea
            anchors.top: screen.incomingLayout ? topBar.bottom : band.bottom
            anchors.topMargin: screen.compact || screen.model.panel !== CallScreenModel.Controls ? 8 : 24
            width: parent.width
            height: screen.model.panel === CallScreenModel.Controls ? caller.height : compactHeader.height

            Loader {
                id: caller
                width: parent.width
                opacity: screen.model.panel === CallScreenModel.Controls ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 220 } }
                sourceComponent: screen.model.inRoom ? roomBlock : personBlock
            }
            CompactHeader {
                id: compactHeader
                width: parent.width
                model: screen.model
                glass: screen.glass
                opacity: screen.model.panel !== CallScreenModel.Controls ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 220 } }
            }
        }

        Flickable {
            id: lowerArea
            visible: !screen.incomingLayout
            anchors.top: callerArea.bottom
            anchors.topMargin: 16
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 400)
            contentHeight: Math.max(height, lower.implicitHeight)
            contentY: Math.max(0, contentHeight - height)
            interactive: lower.implicitHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            LowerPanel {
                id: lower
                width: lowerArea.width
                height: lowerArea.contentHeight
                model: screen.model
                glass: screen.glass
                room: lowerArea.height
                messageAction: screen.messageAction
                onEndRoom: screen.endRoom()
            }
        }

        IncomingControls {
            visible: screen.incomingLayout
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 112
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 400)
            glass: screen.glass
            model: screen.model
            offersMessage: screen.messageAction !== null || screen.quickReply !== null
            onMessage: from => screen.chooseMessage(from)
        }
    }

    Component {
        id: personBlock
        Column {
            spacing: 0
            VoiceRing {
                anchors.horizontalCenter: parent.horizontalCenter
                size: screen.compact ? 96 : 128
                pulsing: screen.model.ringPulses
                level: screen.model.remoteLevel
                HeldAvatar {
                    anchors.fill: parent
                    size: parent.width
                    held: screen.model.held
                    name: screen.model.name
                    number: screen.model.remoteNumber
                    username: screen.model.username
                    version: screen.model.avatarVersion
                }
            }
            Item { width: 1; height: screen.compact ? 16 : 24 }
            KivoText {
                font.family: KivoTheme.headingFamily
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: screen.model.name
                color: "white"
                font.pixelSize: KivoTheme.scaled(screen.compact ? 26 : 30)
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            KivoText {
                font.family: KivoTheme.bodyFamily
                visible: screen.model.numberLine
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textDirection: Qt.LeftToRight
                text: screen.model.remoteNumber
                color: "#C9CBE6"
                font.pixelSize: KivoTheme.scaled(15)
            }
            Item { width: 1; height: 4 }
            StatusRow {
                anchors.horizontalCenter: parent.horizontalCenter
                model: screen.model
            }
        }
    }
    Component {
        id: roomBlock
        RoomCallerBlock {
            model: screen.model
            compact: screen.compact
            glass: screen.glass
            onPersonClicked: person => screen.openPerson(person)
        }
    }
    property var sheetPerson: ({})
    Component {
        id: personSheet
        PersonSheet { person: screen.sheetPerson }
    }

    Component {
        id: endRoomSheet
        EndRoomSheet {}
    }
    // The screen only asks; what each answer does is the model's. Nothing is done once the
    // screen has gone.
    function endRoom() {
        if (!model.endRoom())
            return
        const m = model
        KivoKit.showGlassSheet(screen, endRoomSheet).then(choice => { if (m) m.endRoomChosen(choice) })
    }

    function openPerson(person) {
        if (!model.opensPerson)
            return
        const m = model
        sheetPerson = person
        KivoKit.showGlassSheet(screen, personSheet).then(choice => { if (m) m.personChosen(person.id, choice) })
    }

    // An SMS on one of several channels asks which first; nothing is done once the screen has gone.
    // `from`: the button that asked, under which a wide window opens the choice.
    function startMessage(from) {
        const m = model
        const channels = m.messageChannels()
        if (channels.length === 0) {
            m.message()
            return
        }
        KivoKit.showChoice(screen, channels, "Send from", "", from || null).then(channel => {
            if (m && channel !== undefined)
                m.message(channel)
        })
    }

    function chooseMessage(from) {
        const reply = quickReply
        const message = messageAction
        const m = model
        KivoKit.showChoice(screen, m.messageChoices(reply !== null, message !== null), "", "", from || null).then(choice => {
            if (!m)
                return
            const answer = m.messageChosen(choice)
            if (answer.custom)
                message()
            else if (answer.reply !== undefined)
                reply(answer.reply)
        })
    }
}
