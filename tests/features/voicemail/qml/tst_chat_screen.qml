import QtQuick
import QtTest
import Kivo.Inbox
import Kivo.ChatTesting

Item {
    id: root
    width: 420
    height: 700

    ChatScreen {
        id: screen
        anchors.fill: parent
        conversationId: "conv-1"
    }

    TestCase {
        name: "ChatScreen"
        when: windowShown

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
            tryCompare(screen.chat, "loading", false);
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
    }
}
