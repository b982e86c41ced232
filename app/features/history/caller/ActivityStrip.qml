import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n
import Kivo.History

// The last 28 days with the caller: a bar a day, as tall as the day's calls and red by its
// share of missed ones, today at the trailing end. Pointing at a day shows its counts; letting
// go on a day with calls takes the page to that day of its history.
Item {
    id: strip
    objectName: "activityStrip"
    required property CallerPageModel page
    property int selected: -1
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property real slot: width / 28
    implicitHeight: 66 + 4 + 16
    Accessible.role: Accessible.Graphic
    Accessible.name: page.summary

    function centre(i) { return (rtl ? 27 - i : i) * slot + slot / 2 }
    function read(x) {
        // The strip's own x runs left to right whatever the layout.
        const day = page.stripDayAt(x, width, rtl)
        if (day !== selected)
            selected = day
    }
    function letGo() {
        const day = selected
        selected = -1
        if (day >= 0 && page.strip[day].calls > 0)
            page.toDay(page.strip[day].day)
    }

    Repeater {
        model: strip.page.strip
        delegate: Item {
            id: day
            required property int index
            required property var modelData
            readonly property bool chosen: strip.selected === index
            x: strip.centre(index) - 3
            y: 22
            width: 6
            height: 44
            opacity: strip.selected >= 0 && !chosen && modelData.calls > 0 ? 0.35 : 1
            Behavior on opacity { NumberAnimation { duration: 120 } }
            Rectangle {
                visible: day.modelData.calls === 0
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: day.chosen ? 5 : 3
                height: width
                radius: width / 2
                color: KivoTheme.onSurface
                opacity: day.chosen ? 0.55 : 0.12
            }
            Rectangle {
                id: bar
                visible: day.modelData.calls > 0
                anchors.bottom: parent.bottom
                width: 6
                height: day.modelData.height
                radius: 3
                clip: true
                color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, day.chosen ? 1 : 0.55)
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: day.modelData.calls > 0 ? parent.height * day.modelData.missed / day.modelData.calls : 0
                    radius: 3
                    color: KivoTheme.error
                }
            }
        }
    }

    Rectangle {
        id: pill
        visible: strip.selected >= 0
        readonly property real t: label.implicitWidth + 16
        height: 20
        width: t
        radius: 10
        x: Math.max(0, Math.min(strip.centre(Math.max(0, strip.selected)) - t / 2, Math.max(0, strip.width - t)))
        color: Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.08)
        Text {
            id: label
            objectName: "stripLabel"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: { L10n.language; return strip.selected >= 0 ? strip.page.stripLabel(strip.selected) : "" }
            font.family: KivoTheme.labelMedium.font.family
            font.pixelSize: KivoTheme.scaled(KivoTheme.labelMedium.size)
            font.weight: Font.DemiBold
            color: KivoTheme.onSurface
            maximumLineCount: 1
        }
    }

    Repeater {
        model: strip.page.stripMarks
        delegate: Text {
            required property var modelData
            y: 66 + 4
            height: 16
            x: Math.max(24, Math.min(strip.centre(modelData.day), strip.width - 24)) - implicitWidth / 2
            textFormat: Text.PlainText
            text: modelData.text
            font: KivoTheme.labelSmall.font
            color: KivoTheme.onSurfaceVariant
            verticalAlignment: Text.AlignVCenter
        }
    }

    MouseArea {
        width: strip.width
        height: 66
        hoverEnabled: true
        preventStealing: true
        onPositionChanged: mouse => strip.read(mouse.x)
        onPressed: mouse => strip.read(mouse.x)
        onReleased: strip.letGo()
        onExited: if (!pressed) strip.selected = -1
        onCanceled: strip.selected = -1
    }
}
