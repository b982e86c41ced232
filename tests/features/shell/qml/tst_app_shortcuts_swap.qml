import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Navigation
import Kivo.Shell

// While the window's screens cross-fade (the banner giving way to the home shell, or the shell
// rebuilt in another language), both screens' shortcuts exist for a moment: the keys still
// reach the screen that comes, rather than being ambiguous and doing nothing.
Item {
    id: root
    width: 1000
    height: 700

    Component { id: screen; AppShortcuts {} }
    StackView {
        id: stack
        anchors.fill: parent
        // Long enough that the keys below land inside it.
        replaceEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 60000 } }
        replaceExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 60000 } }
    }

    TestCase {
        name: "AppShortcutsSwap"
        when: windowShown

        function test_keysReachTheComingScreenDuringTheCrossFade() {
            stack.push(screen)
            root.forceActiveFocus()
            keyClick(Qt.Key_2, Qt.ControlModifier)
            compare(Navigation.section, AppSection.Contacts)
            stack.replace(screen)
            verify(stack.busy, "the screens cross-fade")
            keyClick(Qt.Key_4, Qt.ControlModifier)
            compare(Navigation.section, AppSection.Settings, "Ctrl+4 did nothing while the screens cross-faded")
            keyClick(Qt.Key_1, Qt.ControlModifier)
            compare(Navigation.section, AppSection.Recents)
        }
    }
}
