import QtQuick
import QtTest
import Kivo.LiquidTabs
import Kivo.Test

// The loupe tab bar under the mouse: a drag picks the tab under the release once, a click on
// the selected tab reports nothing, the owner's own changes lift the loupe without being
// reported back, and the tabs announce their counts.
Item {
    id: test
    width: 420
    height: 200

    TestCase {
        name: "LoupeTabBar"
        when: windowShown

        Component {
            id: barComponent
            LoupeTabBar {
                width: 328
                height: 56
                tabs: [{ icon: "person", label: "Calls", badge: 0 }, { icon: "person", label: "Contacts", badge: 0 },
                       { icon: "person", label: "Keypad", badge: 0 }, { icon: "person", label: "Inbox", badge: 3 }]
            }
        }

        function make(props) {
            const bar = createTemporaryObject(barComponent, test, props)
            const changes = []
            let haptics = 0
            bar.changed.connect(t => changes.push(t))
            bar.haptic.connect(() => ++haptics)
            return { bar: bar, changes: changes, haptics: () => haptics, state: findChild(bar, "loupeTabBarState") }
        }
        // The middle of a tab: 4 of padding, then slots of 80.
        function centre(tab) { return 4 + 80 * tab + 40 }
        function settle(b) { tryCompare(b.state, "moving", false, 3000) }

        function test_drag_picks_the_tab_under_the_release_once() {
            const b = make({ index: 0 })
            // Frames move the loupe without building a tab again.
            const built = ["tab0", "tab2", "selectedTab2", "badge3"].map(n => findChild(b.bar, n))
            mousePress(b.bar, centre(0), 28)
            for (let x = centre(0); x <= centre(2); x += 16) {
                mouseMove(b.bar, x, 28)
                wait(0)
            }
            mouseMove(b.bar, centre(2), 28)
            verify(b.state.loupeVisible)
            compare(b.changes, [])
            // Rested before letting go: no fling.
            mouseRelease(b.bar, centre(2), 28, Qt.LeftButton, Qt.NoModifier, 100)
            compare(b.changes, [2])
            settle(b)
            compare(b.changes, [2])
            compare(b.state.selected, 2)
            verify(!b.state.loupeVisible)
            const after = ["tab0", "tab2", "selectedTab2", "badge3"].map(n => findChild(b.bar, n))
            verify(built.every((item, i) => item !== null && item === after[i]))
        }

        function test_click_data() {
            return [
                { tag: "the selected tab", index: 1, hasSelection: true, tab: 1, changes: [], haptics: 0 },
                { tag: "another tab", index: 1, hasSelection: true, tab: 3, changes: [3], haptics: 1 },
                { tag: "no selection, the resting tab", index: 1, hasSelection: false, tab: 1, changes: [1], haptics: 1 },
            ]
        }
        function test_click(data) {
            const b = make({ index: data.index, hasSelection: data.hasSelection })
            mouseClick(b.bar, centre(data.tab), 28)
            compare(b.changes, data.changes)
            compare(b.haptics(), data.haptics)
            settle(b)
            compare(b.changes, data.changes)
        }

        function test_a_short_flick_moves_the_loupe_one_tab_along() {
            const b = make({ index: 1 })
            // Let go over the left half of the selected tab, still moving right.
            mousePress(b.bar, centre(1) - 30, 28)
            mouseMove(b.bar, centre(1) - 18, 28, 50)
            mouseMove(b.bar, centre(1) - 10, 28, 50)
            mouseRelease(b.bar, centre(1) - 10, 28, Qt.LeftButton, Qt.NoModifier, 5)
            compare(b.changes, [2])
            settle(b)
            compare(b.state.selected, 2)
        }

        function test_owner_change_lifts_the_loupe_without_reporting() {
            const b = make({ index: 0 })
            b.bar.index = 2
            verify(b.state.loupeVisible)
            settle(b)
            verify(!b.state.loupeVisible)
            compare(b.state.selected, 2)
            compare(b.changes, [])
        }

        function test_tabs_announce_label_and_count_and_the_selected_one() {
            const b = make({ index: 1 })
            compare(findChild(b.bar, "tab3").Accessible.name, "Inbox, 3")
            compare(findChild(b.bar, "tab0").Accessible.name, "Calls")
            verify(findChild(b.bar, "tab1").Accessible.selected)
            verify(!findChild(b.bar, "tab0").Accessible.selected)
            // Only the plain row speaks.
            verify(findChild(b.bar, "selectedTab1").Accessible.ignored)
            // The badge sits in a layer of its own, above the loupe.
            const badge = findChild(findChild(b.bar, "badgeRow"), "badge3")
            verify(badge.visible)
        }

        function test_a_label_only_tab_keeps_room_for_its_badge_data() {
            return [{ tag: "none", badge: 0, room: 0 }, { tag: "one digit", badge: 5, room: 23 },
                    { tag: "two digits", badge: 12, room: 30 }, { tag: "many", badge: 250, room: 30 }]
        }
        function test_a_label_only_tab_keeps_room_for_its_badge(data) {
            const b = make({ iconSize: 0, labelSize: 13.5, tabs: [{ label: "All", badge: data.badge }] })
            compare(findChild(b.bar, "tab0").badgeRoom, data.room)
        }

        // Where a badge sits against its icon or label: after it, or before it in right-to-left
        // text; every row puts a label-only tab's label in the same place.
        function test_badges_sit_at_the_end_side_data() {
            return [{ tag: "icon", iconSize: 22, mirrored: false }, { tag: "icon, right to left", iconSize: 22, mirrored: true },
                    { tag: "label", iconSize: 0, mirrored: false }, { tag: "label, right to left", iconSize: 0, mirrored: true }]
        }
        function test_badges_sit_at_the_end_side(data) {
            const b = make({ iconSize: data.iconSize, mirrorBadges: data.mirrored, labelSize: 13.5,
                             tabs: [{ icon: "person", label: "All", badge: 5 }] })
            const cell = findChild(findChild(b.bar, "badgeRow"), "badge0")
            if (data.iconSize > 0) {
                const badge = findChild(cell, "iconBadge")
                tryVerify(() => badge.item !== null)
                const icon = findChild(cell, "tabIcon")
                const middle = badge.x + badge.width / 2 - (icon.x + icon.width / 2)
                verify(data.mirrored ? middle < 0 : middle > 0, "on the icon's " + (data.mirrored ? "left" : "right"))
                return
            }
            const badge = findChild(cell, "labelBadge")
            tryVerify(() => badge.item !== null)
            const label = findChild(cell, "tabLabel")
            if (data.mirrored)
                verify(badge.x + badge.width <= label.x, "before the label")
            else
                verify(badge.x >= label.x + label.implicitWidth, "after the label")
            for (const name of ["tab0", "selectedTab0"])
                compare(findChild(findChild(b.bar, name), "tabLabel").x, label.x, "the same place in " + name)
        }

        function test_no_selection_marks_no_tab() {
            const b = make({ index: 2, hasSelection: false })
            for (let i = 0; i < 4; ++i)
                verify(!findChild(b.bar, "tab" + i).Accessible.selected)
        }
    }
}
