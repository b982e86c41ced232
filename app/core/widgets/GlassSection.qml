import QtQuick
import Kivo.Widgets

// A list section: its header (title and actions) and its body (the list). With the glass
// look the body fills the page and scrolls under the header, which floats over it; the body
// learns the header's height through FloatingHeader.height. Without it the header sits
// above the body. A section inside another's body continues the outer header below it.
//
//   GlassSection {
//       header: PanelHeader { title: "Calls"; actions: ... }
//       body: ListView { topMargin: FloatingHeader.height; ... }
//   }
GlassSectionBase {
    id: section
    property Component header
    property Component body
    // The window's top safe area, which a section at the top keeps its header below.
    property real topInset: 0

    liquid: KivoGlass.useLiquidGlass
    // Without a SectionScroll around it the section never counts as scrolled.
    scrolled: SectionScroll.scrolled
    // A page is never seen with its body under a header not yet measured.
    opacity: !liquid || shown ? 1 : 0

    readonly property real headerTop: nested ? outerBottom : 0

    GlassHeaderStyle {
        id: headerBox
        objectName: "header"
        // First in the item tree, so Tab reaches the header's controls before the list's rows,
        // and drawn over the list that scrolls beneath it.
        z: 2
        liquid: section.liquid
        y: section.liquid ? section.headerTop : 0
        width: section.width
        height: headerLoader.height + headerLoader.y
        Loader {
            id: headerLoader
            y: section.liquid && !section.nested ? section.topInset : 0
            width: parent.width
            height: implicitHeight
            sourceComponent: section.header
            onHeightChanged: section.measured(height + y)
            onLoaded: section.measured(height + y)
        }
    }

    ScrollEdgeFade {
        objectName: "edgeFade"
        z: 1
        visible: section.liquid && !section.nested && opacity > 0
        shown: section.scrolled && section.liquid && !section.nested
        topInset: section.topInset
        headerHeight: 56
    }

    FloatingHeader {
        id: bodyScope
        objectName: "body"
        y: section.liquid ? 0 : headerBox.height
        width: section.width
        height: section.liquid ? section.height : Math.max(0, section.height - headerBox.height)
        headerHeight: section.liquid ? (section.nested ? section.FloatingHeader.height : 0) + section.headerHeight : 0
        // Under the glass header the list scrolls on beneath it; below a plain one it is cut at
        // the header's edge.
        clip: !section.liquid
        Loader {
            anchors.fill: parent
            sourceComponent: section.body
        }
    }
}
