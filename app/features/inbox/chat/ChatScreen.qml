import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n
import Kivo.Inbox
import Kivo.Navigation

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
    // Room kept free along the bottom edge: a narrow window's bottom bar lies over it.
    property real bottomInset: FloatingNav.clearance
    readonly property alias chat: chat
    readonly property alias list: list
    readonly property alias composer: composer
    readonly property alias header: header
    // Room above the header's content for what the window draws over the screen's top.
    property real topInset: 0
    readonly property real headerHeight: 84 + topInset

    focus: true
    clip: true

    ChatScreenModel {
        id: chat
        viewing: screen.Window.window !== null && screen.Window.active
                 && screen.Window.window.visibility !== Window.Minimized && screen.Window.window.visibility !== Window.Hidden
        onFailed: text => KivoKit.showToast(screen, text, { error: true })
        onUnsent: text => {
            if (composer.text.trim() === "") {
                composer.text = text;
                composer.field.cursorPosition = text.length;
            }
        }
        onJumped: key => {
            screen.centre(key);
            // The search bar that held the keyboard has gone with the search.
            if (!composer.field.activeFocus)
                composer.field.forceActiveFocus();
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
        const text = composer.text.trim();
        // Read before the composer empties.
        const from = composer.textBox();
        const key = chat.send(composer.text);
        if (!key)
            return;
        composer.text = "";
        list.forceLayout();
        screen.toNewest();
        screen.fly(key, text, from);
    }

    // The sent text flies from the composer into its new bubble, which shows once it lands; it
    // shows at once when either end cannot be found, or motion is to be kept down.
    Component { id: flightComponent; SendFlight {} }
    signal flightStarted(real key)
    function fly(key, text, from) {
        const index = chat.rows.indexOfKey(key);
        const row = index >= 0 ? list.itemAtIndex(index) : null;
        const to = row ? row.bubbleBox() : null;
        const overlay = screen.Overlay.overlay;
        if (!from || !to || !overlay || KivoKit.reducedMotion) {
            chat.land(key);
            return;
        }
        const own = row.fill;
        flightComponent.createObject(overlay, {
            text: text, from: from, to: to, leftToRight: !L10n.rightToLeft, textRtl: row.model.rtl,
            fromColor: KivoTheme.onSurface, toColor: row.ink, fillColor: own,
            done: () => { if (screen && screen.chat) screen.chat.land(key); }
        });
        screen.flightStarted(key);
    }

    // Who has read one of the user's messages, and who has not yet.
    property var seen: ({ readers: [], notSeen: [] })
    function showSeen(messageId) {
        const sheet = chat.seenBy(messageId)
        if (!sheet.readers)
            return
        screen.seen = sheet
        // Closed, it gives the keyboard back to the message field, not to the window's default.
        KivoKit.showGlassSheet(screen, seenSheet).then(() => {
            if (screen && screen.composer)
                screen.composer.field.forceActiveFocus()
        })
    }
    Component {
        id: seenSheet
        PeopleSheet {
            objectName: "seenBySheet"
            title: "Seen by"
            emptyText: "Nobody has seen it yet."
            people: screen.seen.readers
            laterTitle: "Not seen yet"
            later: screen.seen.notSeen
        }
    }

    // The search and its keys.
    function openSearch() {
        chat.search.openSearch();
        const bar = header.searchBar;
        if (bar) {
            bar.text = "";
            bar.input.forceActiveFocus();
        }
    }
    function closeSearch() {
        chat.search.closeSearch();
        composer.field.forceActiveFocus();
    }

    // Go to date: the day picker opens at `at` (a Date), or today.
    property var pickerDay: new Date()
    function pickDay(at) {
        screen.pickerDay = at ? at : new Date();
        KivoKit.showGlassSheet(screen, dayPicker, { maxWidth: 380 }).then(picked => {
            if (picked && screen && screen.chat)
                screen.chat.jump(0, picked);
        });
    }
    Component {
        id: dayPicker
        DayPicker {
            objectName: "chatDayPicker"
            title: "Go to date"
            initial: screen.pickerDay
            enableWhileLoading: true
            loadMonth: (start, end) => new Promise(resolve => chat.dayMarks(start, end, resolve))
        }
    }

    // The message a jump went to stands halfway between the header and the composer.
    function centre(key) {
        const index = chat.rows.indexOfKey(key);
        if (index < 0)
            return;
        list.forceLayout();
        list.positionViewAtIndex(index, ListView.Center);
        const row = list.itemAtIndex(index);
        if (!row)
            return;
        const bubble = row.bubbleItem;
        const y = bubble.mapToItem(list, 0, bubble.height / 2).y;
        const middle = (screen.headerHeight + list.height - composer.height) / 2;
        const lowest = list.originY - list.topMargin;
        const highest = Math.max(lowest, list.originY + list.contentHeight - list.height + list.bottomMargin);
        list.contentY = Math.min(highest, Math.max(lowest, list.contentY + y - middle));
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
            // Not under a message a jump went to.
            if (first === 0 && !chat.anchorHeld && (screen.atBottom || last + 1 === chat.rows.rowCount()))
                Qt.callLater(() => { if (!chat.anchorHeld) screen.toNewest(); });
        }
    }

    ListView {
        id: list
        objectName: "chatList"
        anchors.fill: parent
        verticalLayoutDirection: ListView.BottomToTop
        model: chat.rows
        topMargin: screen.headerHeight + 12
        bottomMargin: composer.height + 8 + screen.bottomInset
        leftMargin: 16
        rightMargin: 16
        reuseItems: false
        cacheBuffer: 800
        visible: chat.listState === ListState.Rows
        delegate: MessageBubble {
            width: list.width - 32
            baseWidth: list.width - 32
            sms: chat.sms
            reveal: screen.reveal
            onTimeTapped: at => screen.pickDay(new Date(at * 1000))
            onSeenTapped: messageId => screen.showSeen(messageId)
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
        // A sideways drag reveals the messages' times; let go, they slide back.
        DragHandler {
            id: revealDrag
            objectName: "timeReveal"
            target: null
            yAxis.enabled: false
            property real lastX: 0
            onTranslationChanged: {
                if (!active)
                    return
                screen.reveal = chat.revealAfter(screen.reveal, translation.x - lastX, L10n.rightToLeft)
                lastX = translation.x
            }
            onActiveChanged: {
                lastX = 0
                if (active)
                    hideTimes.stop()
                else
                    hideTimes.restart()
            }
            onCanceled: {
                hideTimes.stop()
                screen.reveal = 0
            }
        }
    }
    property real reveal: 0
    NumberAnimation { id: hideTimes; target: screen; property: "reveal"; to: 0; duration: 260; easing.type: Easing.OutCubic }

    AnimatedKivoMark {
        visible: chat.listState === ListState.Loading
        anchors.centerIn: parent
        size: 40
    }

    // Nothing loaded yet and the server does not answer: why, and a way to ask again.
    EmptyState {
        objectName: "chatUnavailable"
        visible: chat.listState === ListState.Failed
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        icon: "globe"
        title: "Chat is not available"
        text: chat.problem
        button: Component { SettingsButton { label: "Try again"; tap: () => chat.retry() } }
    }

    // Shown messages whose newer ones cannot be loaded now: they stay, with what is wrong.
    Rectangle {
        id: problemLine
        objectName: "chatProblem"
        z: 2
        visible: (chat.listState === ListState.Rows || chat.listState === ListState.Empty) && chat.problem !== ""
        x: 16
        y: screen.headerHeight
        width: parent.width - 32
        height: problemRow.implicitHeight + 12
        radius: 12
        color: Qt.tint(KivoTheme.surface, Qt.alpha(KivoTheme.error, 0.1))
        border.width: 0.5
        border.color: Qt.alpha(KivoTheme.error, 0.4)
        Row {
            id: problemRow
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 24
            spacing: 8
            KivoText {
                width: parent.width - retry.width - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: chat.problem
                wrapMode: Text.Wrap
                font: KivoTheme.bodySmall.font
                color: KivoTheme.error
            }
            SettingsButton {
                id: retry
                objectName: "chatRetry"
                anchors.verticalCenter: parent.verticalCenter
                label: "Try again"
                tap: () => chat.retry()
            }
        }
    }

    EmptyState {
        objectName: "chatEmpty"
        visible: chat.listState === ListState.Empty
        anchors.centerIn: parent
        width: parent.width
        icon: "chat-bubble"
        title: "No messages yet"
        text: "Say hello."
    }

    // What the search found covers the list, the button down and the composer.
    ChatSearchResults {
        id: results
        anchors.fill: parent
        visible: chat.search.open
        z: 1
        search: chat.search
        topInset: screen.headerHeight
        onPicked: messageId => chat.jump(messageId)
    }

    // The header floats over the list, which runs under it.
    ChatHeader {
        id: header
        z: 2
        width: parent.width
        height: screen.headerHeight
        topInset: screen.topInset
        chat: chat
        onClose: screen.onClose
        onSearchAsked: screen.openSearch()
        onCancelAsked: screen.closeSearch()
        onPickDayAsked: screen.pickDay(null)
    }

    AbstractButton {
        id: jumpDown
        objectName: "chatJumpDown"
        width: 40
        height: 40
        x: L10n.rightToLeft ? 16 : parent.width - width - 16
        y: composer.y - 8 - height
        scale: chat.jumpDown && !chat.search.open ? 1 : 0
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
        anchors.bottomMargin: screen.bottomInset
        onSendAsked: screen.send()
    }

    Keys.onPressed: event => {
        const command = (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0;
        if (event.key === Qt.Key_F && command) {
            event.accepted = true;
            screen.openSearch();
            return;
        }
        if (event.key === Qt.Key_Escape && chat.search.open) {
            event.accepted = true;
            screen.closeSearch();
            return;
        }
        if (event.key === Qt.Key_Escape) {
            // The slide-over closes itself; beside the list, the conversation is deselected.
            event.accepted = true;
            if (typeof screen.onClose === "function")
                screen.onClose();
            else
                chat.close();
            return;
        }
        const c = chat.strayCharacter(event.text, composer.field.activeFocus, chat.search.open,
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
