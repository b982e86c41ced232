import QtQuick
import QtTest
import Kivo.LiquidTabs
import Kivo.Test

// The navigation bar: which tab row it shows as it folds, the folded circle, the accessory
// that keeps its room until it has shrunk away, the frosted tabs' taps, the badge's text, the
// action, and the liquid row in right-to-left text.
Item {
    id: test
    width: 420
    height: 300

    TestCase {
        name: "GlassNavBar"
        when: windowShown

        Component {
            id: barComponent
            GlassNavBar {
                y: 100
                width: 392
                items: [{ icon: "person", activeIcon: "search", label: "Calls", badge: 0 },
                        { icon: "person", label: "Contacts", badge: 0 },
                        { icon: "person", label: "Inbox", badge: 3 },
                        { icon: "person", label: "Settings", badge: 100 }]
                index: 0
            }
        }
        Component {
            id: accessoryContent
            Item { objectName: "accessoryContent" }
        }

        function make(props, glass) {
            KivoTest.setGlass(glass === undefined ? true : glass)
            const bar = createTemporaryObject(barComponent, test, props)
            const picks = []
            let haptics = 0, unfolds = 0
            bar.select.connect(i => picks.push(i))
            bar.haptic.connect(() => ++haptics)
            bar.unfold.connect(() => ++unfolds)
            tryVerify(() => bar.started)
            return { bar: bar, picks: picks, haptics: () => haptics, unfolds: () => unfolds }
        }
        function cleanup() { KivoTest.setGlass(true) }

        function test_folding_swaps_the_loupe_for_the_capsule_at_once_and_back_only_at_the_end() {
            const b = make({})
            const liquid = findChild(b.bar, "liquidTabs"), capsule = findChild(b.bar, "navTabCapsule")
            verify(liquid.visible)
            verify(!capsule.visible)
            // What the fold had reached when each view changed, so the check does not depend
            // on catching the animation halfway on a busy machine.
            let foldAtCapsule = -1, foldAtLiquid = -1
            capsule.visibleChanged.connect(() => { if (capsule.visible) foldAtCapsule = b.bar.fold })
            liquid.visibleChanged.connect(() => { if (liquid.visible) foldAtLiquid = b.bar.fold })
            b.bar.folded = true
            tryVerify(() => capsule.visible)
            verify(!liquid.visible)
            verify(foldAtCapsule >= 0 && foldAtCapsule < 1, "the capsule came at fold " + foldAtCapsule)
            tryCompare(b.bar, "fold", 1)
            compare(capsule.width, 56)
            b.bar.folded = false
            tryCompare(b.bar, "fold", 0)
            verify(liquid.visible)
            compare(foldAtLiquid, 0, "the loupe came back before the end")
        }

        function test_a_bar_filled_in_right_after_it_is_made_starts_in_that_state() {
            KivoTest.setGlass(true)
            const bar = createTemporaryObject(barComponent, test, {})
            bar.folded = true
            bar.accessory = { child: accessoryContent, label: "Now playing" }
            compare(bar.fold, 1)
            compare(bar.show, 1)
            compare(bar.height, 56)
            tryVerify(() => bar.started)
            bar.folded = false
            wait(0)
            verify(bar.fold > 0)
            tryCompare(bar, "fold", 0)
            compare(bar.height, 112)
        }

        function test_the_folded_circle_unfolds_on_a_tap_only_when_fully_folded() {
            const b = make({ folded: true, index: -1 })
            compare(b.bar.fold, 1)
            const capsule = findChild(b.bar, "navTabCapsule")
            // The first item's active icon when no item is current.
            compare(findChild(b.bar, "foldedIcon").name, "search")
            compare(capsule.Accessible.name, "Show tabs")
            mouseClick(capsule)
            compare(b.unfolds(), 1)
            compare(b.haptics(), 1)
            b.bar.folded = false
            tryVerify(() => b.bar.fold < 1)
            mouseClick(capsule)
            compare(b.unfolds(), 1)
        }

        function test_the_accessory_keeps_its_room_until_it_has_shrunk_away() {
            const b = make({ accessory: { child: accessoryContent, label: "Now playing" } })
            compare(b.bar.height, 112)
            verify(findChild(b.bar, "accessoryContent"))
            // Every step of the shrinking is seen, however fast the frames come.
            const steps = []
            const note = () => steps.push({ show: b.bar.show, height: b.bar.height,
                                            visible: findChild(b.bar, "navAccessory").visible })
            b.bar.showChanged.connect(note)
            b.bar.heightChanged.connect(note)
            b.bar.accessory = null
            tryCompare(b.bar, "height", 56)
            b.bar.showChanged.disconnect(note)
            b.bar.heightChanged.disconnect(note)
            // The accessory shrinks first; the bar gives up its room only in the last half.
            for (const step of steps.filter(s => s.show > 0)) {
                verify(step.visible, "the accessory went before it had shrunk away")
                if (step.show > 0.5)
                    compare(step.height, 112, "the room went while the accessory was still half shown")
            }
            verify(steps.length > 0, "the shrinking was not seen")
            verify(!findChild(b.bar, "navAccessory").visible)
            compare(b.bar.kept, null)
            // Back again while shrinking: it turns round from where it was.
            b.bar.accessory = { child: accessoryContent, label: "Call on your other device" }
            tryCompare(b.bar, "show", 1)
            b.bar.accessory = null
            tryVerify(() => b.bar.show < 1)
            const at = b.bar.show
            let lowest = at
            const low = () => { lowest = Math.min(lowest, b.bar.show) }
            b.bar.showChanged.connect(low)
            b.bar.accessory = { child: accessoryContent, label: "Now playing" }
            tryCompare(b.bar, "show", 1)
            b.bar.showChanged.disconnect(low)
            verify(lowest >= at - 0.1, `it went down to ${lowest} from ${at}`)
            compare(findChild(b.bar, "navAccessory").Accessible.name, "Now playing")
        }

        function test_frosted_tabs_data() {
            return [{ tag: "another tab", tab: 2, haptics: 1 }, { tag: "the current tab", tab: 0, haptics: 0 }]
        }
        function test_frosted_tabs(data) {
            const b = make({}, false)
            verify(!findChild(b.bar, "liquidTabs").visible)
            mouseClick(findChild(b.bar, "frostedTab" + data.tab))
            compare(b.picks, [data.tab])
            compare(b.haptics(), data.haptics)
        }

        function test_badges_and_announcements() {
            const b = make({}, false)
            compare(findChild(b.bar, "frostedTab2").Accessible.name, "Inbox, 3")
            compare(findChild(b.bar, "frostedTab1").Accessible.name, "Contacts")
            verify(findChild(b.bar, "frostedTab0").Accessible.selected)
            const badges = []
            const walk = it => {
                if (it.hasOwnProperty("count") && it.hasOwnProperty("implicitWidth") && it.count >= 100)
                    badges.push(it)
                for (let i = 0; i < it.children.length; ++i)
                    walk(it.children[i])
            }
            walk(findChild(b.bar, "frostedTabs"))
            verify(badges.length > 0)
            compare(NavRules.badgeText(badges[0].count), "99+")
        }

        // New items from the owner, of which one count changed and one badge appeared: those
        // two pop, the badge whose count stayed is kept as it was.
        function test_only_a_badge_whose_count_changed_pops_data() {
            return [{ tag: "liquid row", glass: true }, { tag: "frosted row", glass: false }]
        }
        function test_only_a_badge_whose_count_changed_pops(data) {
            const b = make({}, data.glass)
            const badgeOf = i => data.glass
                ? findChild(findChild(findChild(b.bar, "badgeRow"), "badge" + i), "iconBadge").item
                : findChild(findChild(b.bar, "frostedTab" + i), "navBadge")
            const inbox = badgeOf(2), settings = badgeOf(3)
            tryCompare(inbox, "scale", 1)
            tryCompare(settings, "scale", 1)
            b.bar.items = [{ icon: "person", activeIcon: "search", label: "Calls", badge: 2 },
                           { icon: "person", label: "Contacts", badge: 0 },
                           { icon: "person", label: "Inbox", badge: 4 },
                           { icon: "person", label: "Settings", badge: 100 }]
            verify(badgeOf(3) === settings, "the unchanged badge is kept")
            compare(settings.scale, 1, "and does not pop")
            verify(badgeOf(2) === inbox)
            compare(inbox.count, 4)
            verify(inbox.scale < 1, "the changed count pops")
            const calls = badgeOf(0)
            compare(calls.count, 2)
            verify(calls.visible && calls.scale < 1, "the new badge pops")
            tryCompare(calls, "scale", 1)
        }

        function test_the_action_runs_its_tap_after_a_click() {
            let tapped = 0
            const b = make({ action: { icon: "search", label: "Search", tap: () => ++tapped } })
            const action = findChild(b.bar, "navAction")
            compare(action.x, 392 - 56)
            compare(findChild(b.bar, "liquidTabs").width, 392 - 64)
            compare(action.Accessible.name, "Search")
            mouseClick(action)
            compare(tapped, 1)
            compare(b.haptics(), 1)
        }

        function test_right_to_left_the_liquid_row_is_reversed_and_reports_item_indexes() {
            const b = make({ index: 1 })
            b.bar.LayoutMirroring.enabled = true
            const liquid = findChild(b.bar, "liquidTabs")
            compare(liquid.tabs.map(t => t.label), ["Settings", "Inbox", "Contacts", "Calls"])
            compare(liquid.index, 2)
            findChild(liquid, "loupeTabBarState").semanticTap(3)
            compare(b.picks, [0])
        }

        function test_no_current_item_shows_no_selection() {
            const b = make({ index: -1 })
            const liquid = findChild(b.bar, "liquidTabs")
            verify(!liquid.hasSelection)
            compare(liquid.index, 0)
        }

        function test_clearance() {
            compare(NavRules.clearance(false, 0), 76)
            compare(NavRules.clearance(true, 0), 132)
            compare(NavRules.bottomGap(41), 51)
        }
    }
}
