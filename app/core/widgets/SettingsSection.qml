pragma ComponentBehavior: Bound
import QtQuick
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// A titled group of settings rows on a rounded card, a hairline between neighbours:
//
//   SettingsSection { title: "Calls"; SettingsRow { title: "Ringtone" } SettingsRow { ... } }
Column {
    id: section
    property string title
    // A line of explanation below the card, or nothing.
    property string footnote
    default property alias rows: card.data
    width: parent ? parent.width : implicitWidth
    bottomPadding: 24
    spacing: 8

    Item {
        visible: section.title !== ""
        width: parent.width
        height: heading.implicitHeight
        KivoText {
            id: heading
            x: section.LayoutMirroring.enabled ? 0 : 4
            width: parent.width - 4
            text: section.title
            horizontalAlignment: section.LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft
            font: KivoTheme.titleSmall.font
            color: KivoTheme.onSurfaceVariant
        }
    }

    Rectangle {
        width: parent.width
        height: card.implicitHeight
        radius: 14
        color: KivoTheme.palette.groupedCell
        RoundedClip {
            anchors.fill: parent
            radius: 14
            Column {
                id: card
                width: parent.width
            }
        }
        // A hairline between neighbouring rows (none above the first or below the last).
        Repeater {
            model: Math.max(0, section.shownRows.length - 1)
            Rectangle {
                required property int index
                objectName: "divider"
                width: parent.width
                height: 1
                y: section.shownRows[index + 1].y - 0.5
                color: KivoTheme.outlineVariant
            }
        }
    }

    KivoText {
        objectName: "footnote"
        visible: section.footnote !== ""
        x: 16
        width: parent.width - 32
        text: section.footnote
        font: KivoTheme.bodySmall.font
        color: KivoTheme.onSurfaceVariant
        horizontalAlignment: section.LayoutMirroring.enabled ? Text.AlignRight : Text.AlignLeft
        wrapMode: Text.Wrap
    }

    readonly property var shownRows: {
        const out = []
        for (let i = 0; i < card.children.length; ++i) {
            const c = card.children[i]
            if (c.visible && c.height > 0)
                out.push(c)
        }
        return out
    }
}
