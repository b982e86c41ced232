import QtQuick
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// "WHO SPOKE": one bar split by each voice's share of the talk (the one speaking now lit),
// then each voice with its turns, longest turn, talk time and share, and the silence left.
Rectangle {
    id: panel
    property var shares: []   // [{id, name, talked, turns, percent, weight}], most talk first
    property var voices: []   // [{id, speaking}]
    property string silence
    property color tint: KivoTheme.primary

    radius: 12
    color: KivoTheme.palette.groupedCell
    implicitHeight: column.height + 28

    function speaking(id) {
        for (let i = 0; i < voices.length; ++i)
            if (voices[i].id === id)
                return voices[i].speaking === true
        return false
    }
    function colourOf(name) { return KivoKit.monogramColors(name)[0] }
    readonly property real totalWeight: shares.reduce((sum, s) => sum + Math.max(1, s.weight), 0)

    Column {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 12

        Item {
            width: parent.width
            height: 10
            Row {
                id: bar
                anchors.fill: parent
                spacing: 2
                readonly property real room: width - 2 * panel.shares.length
                Repeater {
                    model: panel.shares.length
                    Rectangle {
                        required property int index
                        readonly property var modelData: panel.shares[index] || ({ weight: 0, name: "" })
                        // A voice under a whole millisecond still shows as a sliver.
                        width: Math.max(2, bar.room * Math.max(1, modelData.weight) / panel.totalWeight)
                        height: 10
                        radius: 5
                        color: panel.speaking(modelData.id) ? panel.tint : panel.colourOf(modelData.name)
                    }
                }
            }
        }
        Repeater {
            model: panel.shares.length
            Item {
                required property int index
                readonly property var modelData: panel.shares[index] || ({ name: "", turns: "", talked: "", percent: "" })
                width: column.width
                height: Math.max(36, texts.implicitHeight)
                Rectangle {
                    id: dot
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10
                    height: 10
                    radius: 5
                    color: panel.colourOf(modelData.name)
                }
                Column {
                    id: texts
                    anchors.left: dot.right
                    anchors.leftMargin: 8
                    anchors.right: talked.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: { L10n.language; return L10n.localDigits(modelData.name) }
                        horizontalAlignment: Text.AlignLeft
                        font.family: KivoTheme.bodyMedium.font.family
                        font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                        font.weight: Font.DemiBold
                        color: KivoTheme.onSurface
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        width: parent.width
                        textFormat: Text.PlainText
                        text: modelData.turns
                        horizontalAlignment: Text.AlignLeft
                        font: KivoTheme.bodySmall.font
                        color: KivoTheme.onSurfaceVariant
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                Text {
                    id: talked
                    anchors.right: share.left
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: modelData.talked
                    font.family: KivoTheme.bodyMedium.font.family
                    font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                    color: KivoTheme.onSurface
                }
                Text {
                    id: share
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    horizontalAlignment: Text.AlignRight
                    textFormat: Text.PlainText
                    text: modelData.percent
                    font.family: KivoTheme.bodyMedium.font.family
                    font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                    font.weight: Font.DemiBold
                    color: KivoTheme.onSurfaceVariant
                }
            }
        }
        Row {
            visible: panel.silence !== ""
            spacing: 6
            KivoText {
                text: "Silence"
                font: KivoTheme.bodySmall.font
                color: KivoTheme.onSurfaceVariant
            }
            Text {
                textFormat: Text.PlainText
                text: panel.silence
                font.family: KivoTheme.bodySmall.font.family
                font.pixelSize: KivoTheme.scaled(KivoTheme.bodySmall.size)
                color: KivoTheme.onSurfaceVariant
            }
        }
    }
}
