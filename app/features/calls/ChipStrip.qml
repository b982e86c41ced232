pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Theme
import Kivo.Calls
import Kivo.L10n
import Kivo.Widgets
import Qt5Compat.GraphicalEffects

// The suggestions in one centred row that scrolls sideways, its edges fading where more lies
// beyond. The row cross-fades only when the field's emptiness or the offered numbers change.
Item {
    id: strip
    required property DialPadModel model
    property bool glass: false
    property color ink: KivoTheme.onSurface
    property color detailInk: KivoTheme.onSurfaceVariant
    // What the fading edges fade into.
    property color ground: KivoTheme.surface
    property bool darkGround: KivoTheme.dark
    property Item backdrop: KivoGlass.backdrop
    height: 44

    // What the strip shows: the finding chip, the matches, or (empty field) Paste and recents.
    readonly property var chips: {
        const m = strip.model
        if (m.finding)
            return [{kind: "finding", label: "Finding this call…"}]
        const out = []
        if (m.hasText) {
            for (let i = 0; i < m.matches.length; ++i)
                out.push({kind: "match", label: m.matches[i].label, number: m.matches[i].number,
                          detail: i === 0 ? m.matches[i].detail : "", avatar: m.matches[i].avatar})
            return out
        }
        if (m.clipboardHasText)
            out.push({kind: "paste", label: "Paste", icon: "clipboard"})
        for (let i = 0; i < Math.min(3, m.matches.length); ++i)
            out.push({kind: "match", label: m.matches[i].label, number: m.matches[i].number, detail: "",
                      avatar: m.matches[i].avatar, icon: "clock"})
        return out
    }

    Connections {
        target: strip.model
        function onMatchesChanged() { fadeIn.restart() }
    }
    NumberAnimation {
        id: fadeIn
        target: list
        property: "opacity"
        from: 0
        to: 1
        duration: 220
        easing.type: Easing.OutCubic
    }

    ListView {
        id: list
        objectName: "dialChips"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(parent.width, contentWidth + 16)
        x: (parent.width - width) / 2
        height: 36
        orientation: ListView.Horizontal
        spacing: 8
        leftMargin: 8
        rightMargin: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        // Over a ground of no one colour (the call screen's moving background) the edges fade
        // the chips themselves out; the software renderer draws no mask, so it cuts them there.
        readonly property bool masked: strip.ground.a === 0 && !KivoKit.softwareRenderer
        layer.enabled: masked && (edges.moreStart || edges.moreEnd)
        layer.effect: OpacityMask { maskSource: edgeMask }
        model: strip.chips
        delegate: DialChip {
            required property var modelData
            required property int index
            objectName: "dialChip" + index
            label: { L10n.language; return modelData.kind === "match" ? modelData.label : L10n.tr(modelData.label) }
            detail: modelData.detail || ""
            avatar: modelData.avatar || null
            glyph: modelData.icon || ""
            spinning: modelData.kind === "finding"
            glass: strip.glass
            ink: strip.ink
            detailInk: strip.detailInk
            darkGround: strip.darkGround
            backdrop: strip.backdrop
            tap: modelData.kind === "paste" ? function() { strip.model.paste() }
               : modelData.kind === "match" ? function() { strip.model.fill(modelData.number) } : null
        }
    }
    QtObject {
        id: edges
        readonly property bool moreStart: list.contentX - list.originX > 1 - list.leftMargin
        readonly property bool moreEnd: list.contentX + list.width < list.contentWidth + list.rightMargin - 1
    }
    Item {
        id: edgeMask
        visible: false
        width: list.width
        height: list.height
        layer.enabled: list.masked
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: edges.moreStart ? "transparent" : "black" }
                GradientStop { position: Math.min(0.5, 28 / Math.max(1, edgeMask.width)); color: "black" }
                GradientStop { position: Math.max(0.5, 1 - 28 / Math.max(1, edgeMask.width)); color: "black" }
                GradientStop { position: 1; color: edges.moreEnd ? "transparent" : "black" }
            }
        }
    }
    // Fading edges while more lies beyond them.
    Repeater {
        model: 2
        Rectangle {
            id: fade
            required property int index
            readonly property bool start: index === 0
            readonly property bool more: start ? edges.moreStart : edges.moreEnd
            x: start ? list.x : list.x + list.width - width
            y: list.y
            width: 28
            height: list.height
            opacity: more ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: fade.start ? strip.ground : "transparent" }
                GradientStop { position: 1; color: fade.start ? "transparent" : strip.ground }
            }
        }
    }
}
