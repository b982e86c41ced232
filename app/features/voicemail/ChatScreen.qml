import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n
import Kivo.Inbox

// The screen of one chat or SMS conversation: its header, the messages as bubbles in runs with
// time rows between them (newest at the bottom, older pages loading as the user scrolls up), the
// button back to the latest messages and the composer. Open it with the conversation's id:
//
//   ChatScreen { conversationId: "conv-1"; onClose: () => stack.pop() }
FocusScope {
    id: screen
    property alias conversationId: chat.conversationId
    // Given by the narrow slide-over: shows a back button and runs on Escape.
    property var onClose: null
    readonly property alias chat: chat
    readonly property alias list: list
    readonly property alias composer: composer
    readonly property real headerHeight: 84

    focus: true
    clip: true

    ChatScreenModel {
        id: chat
        viewing: screen.Window.window !== null && screen.Window.active
                 && screen.Window.window.visibility !== Window.Minimized && screen.Window.window.visibility !== Window.Hidden
        onSendFailed: (message, text) => {
            KivoKit.showToast(screen, message, { error: true });
            if (composer.text.trim() === "") {
                composer.text = text;
                composer.field.cursorPosition = text.length;
            }
        }
        onFailed: message => KivoKit.showToast(screen, message, { error: true })
        onJumped: key => {
            const index = chat.rows.indexOfKey(key);
            if (index >= 0)
                list.positionViewAtIndex(index, ListView.Center);
        }
    }

    Rectangle { anchors.fill: parent; color: KivoTheme.surface }

    // The composer's text is the conversation's draft: shown when the screen opens and when it
    // changes elsewhere (not over what the user is typing), and kept as the user types.
    property bool applyingDraft: false
    function applyDraft() {
        const text = chat.draft
        if (composer.text === text)
            return
        applyingDraft = true
        composer.text = text
        composer.field.cursorPosition = text.length
        applyingDraft = false
    }
    Connections {
        target: chat
        function onDraftChanged() {
            if (chat.takesDraft(composer.field.activeFocus, composer.text))
                screen.applyDraft()
        }
    }
    Connections {
        target: composer.field
        function onTextChanged() {
            if (!screen.applyingDraft)
                chat.writeDraft(composer.text)
        }
    }

    function send() {
        if (chat.send(composer.text)) {
            composer.text = "";
            screen.toNewest();
        }
    }

    // The newest end, just above the composer (positionViewAtBeginning leaves the bottom margin
    // out in a list that grows upwards).
    function toNewest() {
        list.positionViewAtBeginning();
        list.contentY = list.originY + list.contentHeight - list.height + list.bottomMargin;
    }

    // Whether the list stood at its newest end before the last change of its rows.
    property bool atBottom: true

    function report(byUser) {
        // The list grows upwards: the end of its content is the newest end.
        const fromNewest = Math.max(0, list.originY + list.contentHeight - list.height + list.bottomMargin - list.contentY);
        const fromOldest = Math.max(0, list.contentY - list.originY + list.topMargin);
        if (byUser !== undefined)
            atBottom = fromNewest <= 8;
        chat.scrolled(fromNewest, fromOldest, byUser === true);
    }

    // At the bottom, an arriving message shows just above the composer; higher up, rows
    // inserted below or above leave what the user reads where it is.
    Connections {
        target: chat.rows
        function onRowsInserted(parent, first, last) {
            if (first === 0 && (screen.atBottom || last + 1 === chat.rows.rowCount()))
                Qt.callLater(() => screen.toNewest());
        }
    }

    ListView {
        id: list
        objectName: "chatList"
        anchors.fill: parent
        verticalLayoutDirection: ListView.BottomToTop
        model: chat.rows
        topMargin: screen.headerHeight + 12
        bottomMargin: composer.height + 8
        leftMargin: 16
        rightMargin: 16
        reuseItems: false
        cacheBuffer: 800
        visible: !chat.loading && !chat.empty
        delegate: MessageBubble {
            width: list.width - 32
            baseWidth: list.width - 32
            sms: chat.sms
            onTimeTapped: at => {}
        }
        footer: Item {
            width: list.width - 32
            height: chat.moreOlder ? more.implicitHeight : 8
            LoadingMore {
                id: more
                visible: chat.moreOlder
                width: parent.width
                label: "Loading older messages"
            }
        }
        onContentYChanged: screen.report(moving)
        onContentHeightChanged: screen.report()
        onHeightChanged: screen.report()
        ScrollBar.vertical: KivoScrollBar {}
    }

    AnimatedKivoMark {
        visible: chat.loading
        anchors.centerIn: parent
        size: 40
    }

    EmptyState {
        objectName: "chatEmpty"
        visible: chat.empty
        anchors.centerIn: parent
        width: parent.width
        icon: "chat-bubble"
        title: "No messages yet"
        text: "Say hello."
    }

    // The header floats over the list, which runs under it.
    Rectangle {
        id: header
        objectName: "chatHeader"
        width: parent.width
        height: screen.headerHeight
        gradient: Gradient {
            GradientStop { position: 0; color: KivoTheme.surface }
            GradientStop { position: 0.55; color: Qt.alpha(KivoTheme.surface, 0.85) }
            GradientStop { position: 1; color: Qt.alpha(KivoTheme.surface, 0) }
        }
        GlassIconButton {
            objectName: "chatBack"
            visible: typeof screen.onClose === "function"
            icon: "back-chevron"
            iconSize: 28
            tooltip: "Back"
            anchors.verticalCenter: parent.verticalCenter
            x: L10n.rightToLeft ? parent.width - width - 16 : 16
            // The chevron points back, to the start edge.
            transform: Scale { xScale: L10n.rightToLeft ? -1 : 1; origin.x: 22 }
            onTapped: screen.onClose()
        }
        Column {
            anchors.centerIn: parent
            width: parent.width - 144
            spacing: 2
            PersonAvatar {
                anchors.horizontalCenter: parent.horizontalCenter
                name: chat.title
                username: chat.avatarUser
                size: KivoGlass.useLiquidGlass ? 44 : 42
                glass: KivoGlass.useLiquidGlass
            }
            Text {
                objectName: "chatTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: chat.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: KivoTheme.bodyMedium.font.family
                font.pixelSize: KivoTheme.bodyMedium.font.pixelSize
                font.weight: Font.DemiBold
                color: KivoTheme.onSurface
            }
            Text {
                visible: chat.subtitle !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: chat.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: KivoTheme.bodySmall.font
                color: KivoTheme.onSurfaceVariant
            }
        }
    }

    AbstractButton {
        id: jumpDown
        objectName: "chatJumpDown"
        width: 40
        height: 40
        x: L10n.rightToLeft ? 16 : parent.width - width - 16
        y: parent.height - composer.height - 8 - height
        scale: chat.jumpDown ? 1 : 0
        visible: scale > 0
        Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutBack } }
        Accessible.name: ToolTip.text
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.tr("Latest messages") }
        background: Rectangle {
            radius: 20
            color: Qt.tint(Qt.alpha(KivoTheme.surface, 0.8), Qt.alpha(KivoTheme.onSurface, 0.08))
            border.width: 0.5
            border.color: Qt.alpha(KivoTheme.outline, 0.4)
        }
        contentItem: Item {
            KivoIcon { anchors.centerIn: parent; name: "chevron-down"; size: 26; color: KivoTheme.onSurface }
        }
        onClicked: {
            chat.toLatest();
            screen.toNewest();
        }
    }

    ChatComposer {
        id: composer
        chat: chat
        width: parent.width
        anchors.bottom: parent.bottom
        onSendAsked: screen.send()
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape && typeof screen.onClose === "function") {
            event.accepted = true;
            screen.onClose();
            return;
        }
        const c = chat.strayCharacter(event.text, composer.field.activeFocus, false,
                                      (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier | Qt.AltModifier)) !== 0);
        if (c !== "") {
            event.accepted = true;
            composer.insertAtCursor(c);
        }
    }

    Component.onCompleted: {
        applyDraft()
        Qt.callLater(() => composer.field.forceActiveFocus())
    }
}
