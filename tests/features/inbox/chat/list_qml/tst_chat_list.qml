import QtQuick
import QtTest
import Kivo.Inbox
import Kivo.Widgets

Item {
    id: root
    width: 500
    height: 700

    InboxView {
        id: inbox
        anchors.fill: parent
    }

    TestCase {
        name: "ChatList"
        when: windowShown

        function row(id) {
            const list = findChild(inbox, "chatRows")
            for (let i = 0; i < list.count; ++i) {
                const item = list.itemAtIndex(i)
                if (item && item.entry.id === id)
                    return item
            }
            return null
        }

        function init() {
            root.width = 500
            inbox.model.select(0)
            tryVerify(() => findChild(inbox, "chatListView") !== null)
            findChild(inbox, "chatListView").list.closeChat()
        }

        function test_a_row_opens_the_chat_over_a_narrow_list_and_closing_slides_it_away() {
            tryVerify(() => row("conv-1") !== null && row("conv-2") !== null)
            compare(findChild(row("conv-2"), "chatRowDraft").text, "Agenda")
            const pane = findChild(inbox, "chatPane")
            tryVerify(() => !pane.visible)

            mouseClick(row("conv-1"))
            tryVerify(() => pane.visible && findChild(pane, "paneChat") !== null)
            const screen = findChild(pane, "paneChat")
            compare(screen.conversationId, "conv-1")
            tryVerify(() => findChild(screen, "chatBack").visible)
            tryVerify(() => screen.mapToItem(root, 0, 0).x === 0, 2000, "the chat slid in")
            mouseClick(findChild(screen, "chatBack"))
            tryCompare(inbox.pane, "open", false, 2000, "the back button closes the chat")
            tryVerify(() => !pane.visible, 2000, "the pane forgets the chat once it has slid out")
            verify(row("conv-1") !== null, "the list stayed built beneath")
        }

        function test_a_found_voicemail_far_down_the_list_is_brought_into_view_and_flashed() {
            inbox.model.select(1)
            let voicemail = null
            tryVerify(() => (voicemail = findChild(inbox, "voicemailList")) !== null && voicemail.list.listState === ListState.Rows)
            compare(voicemail.list.foundId, "vm-40")
            const rows = findChild(voicemail, "voiceRows")
            verify(voicemail.list.foundRow > 20, "the card lies far beyond the rows built at first")
            tryVerify(() => findChild(rows, "voiceCard-vm-40") !== null, 5000, "its row is built")
            tryCompare(voicemail.list, "foundId", "", 8000, "it flashed, and the flash cleared it")
            const card = findChild(rows, "voiceCard-vm-40")
            const top = card.mapToItem(rows, 0, 0).y
            verify(top >= 0 && top + card.height <= rows.height, "it is in view: " + top)
        }

        function test_wide_the_chat_stands_beside_the_list() {
            root.width = 1000
            const list = findChild(inbox, "chatListView")
            tryVerify(() => list.split)
            tryVerify(() => row("conv-1") !== null)
            mouseClick(row("conv-1"))
            const area = findChild(inbox, "chatSplitArea")
            tryVerify(() => findChild(area, "chatTitle") !== null && findChild(area, "chatTitle").text === "Reza Karimi")
            verify(!findChild(inbox, "chatPane").visible)
            // One screen of the chat: a second one would mark it read and page it on its own.
            compare(findChild(findChild(inbox, "chatPane"), "paneChat"), null)
            verify(findChild(row("conv-2"), "chatRowDraft").visible)
            mouseClick(row("conv-2"))
            tryCompare(findChild(row("conv-2"), "chatRowDraft"), "visible", false, 2000,
                       "the open chat's draft is in its composer")
            findChild(inbox, "chatListView").list.closeChat()
            root.width = 500
        }

        function test_escape_closes_the_chat_beside_the_list() {
            root.width = 1000
            const list = findChild(inbox, "chatListView")
            tryVerify(() => list.split && row("conv-1") !== null)
            mouseClick(row("conv-1"))
            const area = findChild(inbox, "chatSplitArea")
            tryVerify(() => findChild(area, "chatTitle") !== null)
            tryVerify(() => findChild(area, "chatComposerField") !== null && findChild(area, "chatComposerField").activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(list.list, "selectedId", "", 2000, "Escape leaves the conversation")
            root.width = 500
        }
    }
}
