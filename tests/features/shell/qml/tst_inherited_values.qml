import QtQuick
import QtTest
import Kivo.Navigation
import Kivo.Shell

// What the shell places above the sections, seen from items at any depth below it.
TestCase {
    name: "InheritedValues"

    component Probe: Item {
        readonly property real clearance: FloatingNav.clearance
        readonly property bool callElsewhere: CallShownElsewhere.above
    }

    Component {
        id: shellLike
        Item {
            property alias nav: nav
            property alias deep: deep
            property alias inner: inner
            property alias nearest: nearest
            property alias loose: loose
            FloatingNav {
                id: nav
                clearance: 64
                Item { Item { Probe { id: deep } } }
                FloatingNav {
                    id: inner
                    clearance: 20
                    CallShownElsewhere { Item { Probe { id: nearest } } }
                }
            }
            Probe { id: loose }
        }
    }

    function test_outsideTheShellThereIsNothing() {
        const s = createTemporaryObject(shellLike, this)
        compare(s.loose.clearance, 0)
        compare(s.loose.callElsewhere, false)
        compare(s.deep.callElsewhere, false)
    }

    function test_theNearestValueWinsAtAnyDepth() {
        const s = createTemporaryObject(shellLike, this)
        compare(s.deep.clearance, 64)
        compare(s.nearest.clearance, 20)
        compare(s.nearest.callElsewhere, true)
    }

    function test_dependentsFollowTheValueAndTheirPlace() {
        const s = createTemporaryObject(shellLike, this)
        s.nav.clearance = 96
        compare(s.deep.clearance, 96)
        compare(s.nearest.clearance, 20, "a nearer value hides the outer one")
        s.deep.parent = s.inner
        compare(s.deep.clearance, 20, "moved under another bar")
        s.deep.parent = s
        compare(s.deep.clearance, 0, "moved out of the shell")
    }
}
