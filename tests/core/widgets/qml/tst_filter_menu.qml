import QtQuick
import QtTest
import Kivo.Widgets
import Kivo.L10n
import Kivo.Test

// The filter menu: where it opens, which rows and counts it shows, the one action a closing
// menu runs (after the glass has shrunk back, or as the card goes), and the header capsule it
// grows out of.
Item {
    id: test
    width: 800
    height: 600

    property var ran: []
    property bool settled: false
    property var groups: [
        [{ label: "All calls", icon: "voicemail", selected: true, onTap: () => test.ran.push("all") },
         { label: "Missed", icon: "close", count: 3, onTap: () => test.ran.push("missed") }],
        [{ label: "Line 1", icon: "person", count: 0, onTap: () => test.ran.push("line 1") },
         { label: "Line 2", icon: "person", count: 0, showZero: true, subtitle: "021 5555", onTap: () => test.ran.push("line 2") }]
    ]
    property var groupsToShow: groups
    property Component header: null

    function open(button, anchor) {
        test.settled = false
        KitRules.showFilterMenu(button, anchor, test.groupsToShow, test.header).then(() => test.settled = true)
    }

    HeaderCapsule {
        id: scope
        x: 560
        y: 20
        width: 120
        height: 42
        capsule: box
        contents: Component { Row { Rectangle { objectName: "redrawnAction"; width: 40; height: 42 } } }
        Rectangle {
            id: box
            anchors.fill: parent
            radius: 21
            opacity: scope.open ? 0 : 1
            Row {
                Rectangle { width: 40; height: 42 }
                FilterButton {
                    id: capsuleButton
                    onOpened: anchor => test.open(capsuleButton, anchor)
                }
            }
        }
    }

    FilterButton {
        id: edgeButton
        x: 4
        y: 300
        onOpened: anchor => test.open(edgeButton, anchor)
    }

    Component {
        id: headerView
        Rectangle { objectName: "menuHeader"; height: 30 }
    }

    TestCase {
        name: "FilterMenu"
        when: windowShown

        function menu() { return findChild(test.Window.window.contentItem, "kivoFilterMenu") }
        function rows() {
            let out = []
            function walk(i) {
                for (let k = 0; k < i.children.length; ++k) {
                    const c = i.children[k]
                    if (c.objectName === "filterOption" && c.visible)
                        out.push(c)
                    walk(c)
                }
            }
            walk(menu().contentItem)
            return out
        }
        function openFrom(button) {
            mouseClick(button)
            tryVerify(() => menu() && menu().request.open, 2000, "the menu is open after its first frame")
            // The rows take taps once the menu has grown to its size.
            tryVerify(() => menu().glass ? menu().morph === 1 : findChild(menu().contentItem, "card").scale === 1)
        }
        function waitGone() {
            tryVerify(() => !menu(), 3000)
            tryVerify(() => test.settled)
        }

        function init() {
            test.ran = []
            test.groupsToShow = test.groups
            test.header = null
            capsuleButton.active = false
            KivoTest.setGlass(true)
            KivoTest.setLanguage("en")
        }
        function cleanup() {
            if (menu()) {
                keyClick(Qt.Key_Escape)
                waitGone()
            }
        }

        function test_aButtonAtTheLeftEdgeOpensTheMenu12In_data() {
            return [{ tag: "glass", glass: true }, { tag: "plain", glass: false }]
        }
        function test_aButtonAtTheLeftEdgeOpensTheMenu12In(data) {
            KivoTest.setGlass(data.glass)
            openFrom(edgeButton)
            compare(menu().glass, data.glass)
            compare(menu().menuX, 12)
            compare(menu().anchor, Qt.rect(4, 300, edgeButton.width, edgeButton.height), "a button outside any capsule anchors to itself")
        }

        function test_onlyTheFirstTappedOptionRunsOnceAfterTheMenuHasGone_data() {
            return [{ tag: "glass", glass: true }, { tag: "plain", glass: false }]
        }
        function test_onlyTheFirstTappedOptionRunsOnceAfterTheMenuHasGone(data) {
            KivoTest.setGlass(data.glass)
            openFrom(capsuleButton)
            const r = rows()
            compare(r.length, 4)
            mouseClick(r[1])
            if (data.glass)
                compare(test.ran, [], "the glass shrinks back into the capsule first")
            else
                compare(test.ran, ["missed"], "the card runs it as it goes")
            mouseClick(r[2])
            waitGone()
            compare(test.ran, ["missed"])
        }

        function test_rowsCountsAndHeader() {
            test.header = headerView
            openFrom(capsuleButton)
            verify(findChild(menu().contentItem, "menuHeader"))
            const r = rows()
            const counted = r.map(row => findChild(row, "count").visible)
            compare(counted, [false, true, false, true], "no count; 3; 0 without showZero; 0 with it")
            compare(r.map(row => findChild(row, "check").visible), [true, false, false, false])
            verify(r[3].height > r[2].height, "a subtitle makes room for its line")
        }

        function test_emptyGroupsLeaveOnlyTheHeader() {
            test.header = headerView
            test.groupsToShow = [[], []]
            openFrom(capsuleButton)
            compare(rows().length, 0)
            verify(findChild(menu().contentItem, "menuHeader"))
        }

        function test_glassGrowsOutOfTheCapsuleWhichHidesMeanwhile() {
            openFrom(capsuleButton)
            compare(menu().anchor, Qt.rect(560, 20, 120, 42), "the whole capsule is the anchor")
            verify(scope.open, "the capsule hides while its menu is out")
            verify(KivoKit.headerMenuOpen)
            verify(findChild(menu().contentItem, "redrawnAction"), "the shut face draws the capsule's actions again")
            keyClick(Qt.Key_Escape)
            verify(!KivoKit.headerMenuOpen, "closing starts")
            verify(scope.open, "until the glass has landed on it")
            waitGone()
            verify(!scope.open)
            compare(test.ran, [])
        }

        function test_anActiveFilterTintsTheCapsuleAndTheShutGlass() {
            capsuleButton.active = true
            tryVerify(() => scope.active)
            openFrom(capsuleButton)
            const glass = findChild(menu().contentItem, "menuGlass")
            compare(glass.tint, Qt.rgba(0, 0, 0, 0), "no tint while open")
            keyClick(Qt.Key_Escape)
            verify(glass.tint.a > 0, "tinted while it shuts")
            waitGone()
            capsuleButton.active = false
            tryVerify(() => !scope.active)
        }

        function test_aTapOutsideClosesWithoutAnAction_data() {
            return [{ tag: "glass", glass: true }, { tag: "plain", glass: false }]
        }
        function test_aTapOutsideClosesWithoutAnAction(data) {
            KivoTest.setGlass(data.glass)
            openFrom(capsuleButton)
            mouseClick(test, 100, 500)
            waitGone()
            compare(test.ran, [])
        }

        function test_rightToLeftHangsFromTheAnchorsLeftEdge() {
            KivoTest.setLanguage("fa")
            edgeButton.x = 200
            openFrom(edgeButton)
            compare(menu().menuX, 200)
            const card = findChild(menu().contentItem, "menuGlass")
            compare(card.x, 200, "the open glass starts at the anchor's left edge")
            keyClick(Qt.Key_Escape)
            waitGone()
            edgeButton.x = 4
        }
    }
}
