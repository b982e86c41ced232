import QtQuick
import QtTest
import QtQuick.Controls
import Kivo.Inbox
import Kivo.ChatTesting
import Kivo.Widgets

Item {
    id: root
    width: 420
    height: 700

    ChatScreen {
        id: screen
        anchors.fill: parent
        conversationId: "conv-1"
    }

    SignalSpy { id: flights; target: screen; signalName: "flightStarted" }
    SignalSpy { id: jumps; target: screen.chat; signalName: "jumped" }
    SignalSpy { id: picked; signalName: "picked" }
    // Whether the sent bubble was hidden when its flight took off, read as it happens.
    property var hiddenAtTakeOff: null
    Connections {
        target: screen
        function onFlightStarted(key) {
            const item = screen.list.itemAtIndex(screen.chat.rows.indexOfKey(key));
            root.hiddenAtTakeOff = item ? item.model.hidden : null;
        }
    }

    TestCase {
        name: "ChatScreen"
        when: windowShown

        function cleanup() {
            if (screen.chat.search.open)
                screen.closeSearch();
            screen.chat.toLatest();
            screen.toNewest();
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i]);
        }

        // The bubble's vertical centre in the screen.
        function bubbleCentre(index) {
            const item = screen.list.itemAtIndex(index);
            return item ? item.bubbleItem.mapToItem(screen, 0, item.bubbleItem.height / 2).y : -1;
        }

        function fromNewest() {
            const l = screen.list;
            return l.originY + l.contentHeight - l.height + l.bottomMargin - l.contentY;
        }

        // The message row in the middle of the list, and where it is in the window.
        function middleRow() {
            const l = screen.list;
            for (let y = l.height / 2; y < l.height; y += 10) {
                const item = l.itemAt(l.width / 2, l.contentY + y);
                if (item && !item.model.isTime)
                    return { item: item, id: item.model.messageId, y: item.mapToItem(root, 0, 0).y };
            }
            return null;
        }

        function fromOldest() {
            return screen.list.contentY - screen.list.originY + screen.list.topMargin;
        }

        // Older pages load until the top of what is loaded is far enough above.
        function settle() {
            tryVerify(() => screen.chat.listState !== ListState.Loading);
            tryVerify(() => screen.list.count > 0);
            tryVerify(() => fromOldest() >= 800 || !screen.chat.moreOlder, 5000);
        }

        function test_a_message_inserted_keeps_the_viewed_message_still() {
            settle();
            screen.list.contentY -= 300;
            const viewed = middleRow();
            verify(viewed !== null);

            const count = screen.list.count;
            FakeChat.arriveFrom("reza", "Newest one", 0);
            tryVerify(() => screen.list.count > count);
            compare(viewed.item.mapToItem(root, 0, 0).y, viewed.y, "a message below leaves it in place");

            const more = screen.list.count;
            verify(screen.chat.moreOlder);
            screen.chat.scrolled(fromNewest(), 0, true);
            tryVerify(() => screen.list.count > more);
            compare(viewed.item.mapToItem(root, 0, 0).y, viewed.y, "older messages above leave it in place");
        }

        function test_the_jump_down_button_shows_past_600_pixels() {
            settle();
            screen.toNewest();
            const button = findChild(screen, "chatJumpDown");
            tryCompare(button, "visible", false);
            screen.list.contentY -= 590;
            wait(0);
            verify(fromNewest() <= 600);
            compare(screen.chat.jumpDown, false);
            screen.list.contentY -= 20;
            tryCompare(screen.chat, "jumpDown", true);
            tryCompare(button, "scale", 1);
            mouseClick(button);
            tryCompare(screen.chat, "jumpDown", false);
            tryVerify(() => fromNewest() <= 8);
        }

        function test_at_the_bottom_an_arriving_message_shows() {
            settle();
            screen.toNewest();
            tryVerify(() => fromNewest() <= 8);
            FakeChat.arriveFrom("reza", "Just now", 0);
            tryVerify(() => screen.list.itemAtIndex(0) && screen.list.itemAtIndex(0).model.text === "Just now");
            tryVerify(() => fromNewest() <= 8, 5000, "the list follows the newest message");
        }
    
        function test_search_finds_a_message_and_goes_to_it() {
            settle();
            composer().field.forceActiveFocus();
            keyClick(Qt.Key_F, Qt.ControlModifier);
            verify(screen.chat.search.open, "Ctrl+F opens the search");
            const bar = findChild(screen, "chatSearchBar");
            verify(bar !== null);
            tryVerify(() => bar.input.activeFocus, 5000, "the search bar takes the keyboard");
            compare(screen.chat.search.phase, ChatSearchModel.Prompt);

            typeText("message 17 of");
            tryCompare(screen.chat.search, "phase", ChatSearchModel.Found, 5000);
            const results = findChild(screen, "chatSearchList");
            tryCompare(results, "count", 1);
            const hit = results.itemAtIndex(0);
            compare(hit.messageId, 17);

            mouseClick(hit);
            tryCompare(screen.chat.search, "open", false);
            compare(screen.chat.search.text, "message 17 of", "the text stays for the next opening to clear");
            tryVerify(() => screen.chat.rows.indexOfMessage(17) >= 0);
            const index = screen.chat.rows.indexOfMessage(17);
            tryVerify(() => screen.list.itemAtIndex(index) && screen.list.itemAtIndex(index).model.highlighted,
                      5000, "the message is lit");
            const middle = (screen.headerHeight + screen.list.height - screen.composer.height) / 2;
            tryVerify(() => Math.abs(bubbleCentre(index) - middle) <= 1, 5000,
                      "centred between the header and the composer");
            tryCompare(screen.chat, "jumpDown", true);
            tryVerify(() => {
                const item = screen.list.itemAtIndex(screen.chat.rows.indexOfMessage(17));
                return item && !item.model.highlighted;
            }, 5000, "the light goes after a moment");
        }

        function test_escape_closes_the_search_and_opening_again_starts_empty() {
            settle();
            screen.openSearch();
            const bar = findChild(screen, "chatSearchBar");
            tryVerify(() => bar.input.activeFocus, 5000);
            typeText("nothing like this");
            tryCompare(screen.chat.search, "phase", ChatSearchModel.Nothing, 5000);
            verify(findChild(screen, "chatSearchNothing").visible);
            keyClick(Qt.Key_Escape);
            compare(screen.chat.search.open, false);
            keyClick(Qt.Key_F, Qt.ControlModifier);
            compare(screen.chat.search.open, true);
            compare(findChild(screen, "chatSearchBar").text, "");
            compare(screen.chat.search.phase, ChatSearchModel.Prompt);
        }

        function test_a_sent_bubble_stays_hidden_while_its_text_flies_in() {
            settle();
            screen.toNewest();
            flights.clear();
            root.hiddenAtTakeOff = null;
            composer().field.forceActiveFocus();
            composer().text = "Flying in";
            keyClick(Qt.Key_Return);
            compare(flights.count, 1, "the flight took off");
            compare(root.hiddenAtTakeOff, true, "the bubble was hidden under it");
            const key = flights.signalArguments[0][0];
            const flight = findChild(screen.Overlay.overlay, "chatSendFlight");
            verify(flight !== null, "the flight is in the window's overlay");
            tryVerify(() => findChild(screen.Overlay.overlay, "chatSendFlight") === null, 5000, "it lands");
            const item = screen.list.itemAtIndex(screen.chat.rows.indexOfKey(key));
            verify(item !== null);
            compare(item.model.hidden, false, "the bubble shows once landed");
            compare(item.model.text, "Flying in");
        }

        function test_a_time_row_opens_the_day_picker_there_and_a_day_goes_to_its_messages() {
            settle();
            screen.toNewest();
            let label = null;
            let row = null;
            tryVerify(() => {
                for (let i = 0; i < screen.list.count; ++i) {
                    const item = screen.list.itemAtIndex(i);
                    if (item && item.model.isTime) {
                        row = item;
                        label = findChild(item, "chatTimeRow");
                        return true;
                    }
                }
                return false;
            }, 5000, "a time row is shown");
            const at = new Date(row.model.at * 1000);
            mouseClick(label);

            let picker = null;
            tryVerify(() => (picker = findChild(root.Window.window.contentItem, "chatDayPicker")) !== null, 5000,
                      "the day picker opens");
            compare(picker.model.month.getMonth(), at.getMonth(), "at the time row's month");
            compare(picker.model.month.getFullYear(), at.getFullYear());
            const cell = findChild(picker, "day" + at.getDate());
            tryVerify(() => cell.enabled && picker.model.loads === 1 && !picker.model.busy, 5000,
                      "the day has messages");
            const future = findChild(picker, "day" + (new Date().getDate() + 1));
            if (future && picker.model.month.getMonth() === new Date().getMonth())
                verify(!future.enabled, "no day after today");

            picked.target = picker;
            jumps.clear();
            mouseClick(cell);
            compare(picked.count, 1, "the day was picked");
            tryCompare(jumps, "count", 1);
            const key = jumps.signalArguments[0][0];
            const lit = screen.list.itemAtIndex(screen.chat.rows.indexOfKey(key));
            verify(lit !== null, "the message gone to is laid out");
            verify(lit.model.highlighted, "and lit");
            compare(new Date(lit.model.at * 1000).getDate(), at.getDate(), "a message of the picked day");
            tryVerify(() => findChild(root.Window.window.contentItem, "chatDayPicker") === null, 5000, "the sheet closes");
        }

        function composer() { return screen.composer; }
}
}
