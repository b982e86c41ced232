import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n
import Kivo.History

// The caller page's overview: who the number is with the message, call and copy actions; then
// the recent calls with the way into the whole history, the activity strip with the summary,
// and the number card; or, on the second segment, the calls with recordings.
Flickable {
    id: overview
    objectName: "callerOverview"
    required property CallerPageModel page
    property real topInset: 0
    signal numberMenuAsked(Item at)
    contentHeight: column.implicitHeight + topInset + 56 + 32
    boundsBehavior: Flickable.DragOverBounds
    readonly property bool recordingsShown: page.recordings.length > 0 && page.tab === 1

    component Card: Rectangle {
        width: parent ? parent.width : 0
        radius: 12
        color: KivoTheme.palette.groupedCell
    }
    component HeaderLine: Text {
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        width: parent ? parent.width : 0
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Column {
        id: column
        // Cards keep a readable width in a wide window.
        width: Math.min(overview.width - 32, 640)
        x: (overview.width - width) / 2
        y: overview.topInset + 56
        spacing: 12

        PersonAvatar {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 120
            glass: true
            name: overview.page.name
            number: overview.page.number
            username: overview.page.avatarUsername
            version: overview.page.avatarVersion
            icon: overview.page.noCallerId ? "person" : ""
        }
        Column {
            width: parent.width
            spacing: 2
            HeaderLine {
                objectName: "callerTitle"
                text: overview.page.title
                font.family: KivoTheme.titleLarge.font.family
                font.pixelSize: KivoTheme.scaled(26)
                font.weight: Font.Bold
                color: KivoTheme.onSurface
            }
            HeaderLine {
                objectName: "callerLine"
                text: overview.page.line
                font: KivoTheme.bodyMedium.font
                color: KivoTheme.onSurfaceVariant
                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    enabled: !overview.page.noCallerId
                    onLongPressed: overview.numberMenuAsked(parent)
                }
            }
        }
        Row {
            visible: !overview.page.noCallerId
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            CallerActionButton {
                objectName: "callerMessage"
                visible: overview.page.message !== ""
                icon: overview.page.message === "chat" ? "qrc:/qt/qml/Kivo/Widgets/icons/chat-bubble.svg"
                                                       : "qrc:/qt/qml/Kivo/History/icons/sms.svg"
                label: "Message"
                onTapped: overview.page.sendMessage()
            }
            CallerActionButton {
                objectName: "callerCall"
                icon: "qrc:/qt/qml/Kivo/Calls/icons/phone.svg"
                label: "Call"
                onTapped: overview.page.call()
            }
            CallerActionButton {
                objectName: "callerCopy"
                visible: overview.page.copyOffered
                icon: "qrc:/qt/qml/Kivo/Widgets/icons/copy.svg"
                label: "Copy"
                onTapped: overview.page.copyNumber()
            }
        }
        Item { width: 1; height: 4 }
        GlassSegmented {
            visible: overview.page.recordings.length > 0
            width: parent.width
            labels: { L10n.language; return [L10n.tr("Details"), L10n.tr("Recordings")] }
            selected: overview.page.tab
            onPicked: index => overview.page.tab = index
        }

        // Recordings.
        Column {
            visible: overview.recordingsShown
            width: parent.width
            Repeater {
                model: overview.recordingsShown ? overview.page.recordings : []
                delegate: CallerEntry {
                    required property var modelData
                    required property int index
                    entry: modelData
                    page: overview.page
                    first: index === 0
                    last: index === overview.page.recordings.length - 1
                }
            }
        }

        // Details: the recent calls and the way into the history.
        Column {
            objectName: "recentCard"
            visible: !overview.recordingsShown && overview.page.recent.length > 0
            width: parent.width
            Repeater {
                model: overview.recordingsShown ? [] : overview.page.recent
                delegate: CallerEntry {
                    required property var modelData
                    required property int index
                    entry: modelData
                    page: overview.page
                    first: index === 0
                    last: false
                }
            }
            Card {
                id: historyRow
                objectName: "callHistoryRow"
                height: 48
                radius: 12
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: historyText.text
                Keys.onReturnPressed: overview.page.openHistory()
                Rectangle { width: parent.width; height: 12; color: parent.color }
                Rectangle {
                    anchors.left: parent.left; anchors.leftMargin: 12; anchors.right: parent.right
                    height: 0.5
                    color: KivoTheme.palette.separator
                }
                SvgArt {
                    id: historyIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20; height: 20
                    source: "qrc:/qt/qml/Kivo/History/icons/history.svg"
                    color: KivoTheme.primary
                }
                Text {
                    id: historyText
                    anchors.left: parent.left
                    anchors.leftMargin: 56
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: { L10n.language; return L10n.tr("Call history") }
                    font: KivoTheme.bodyLarge.font
                    color: KivoTheme.onSurface
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        objectName: "historyCount"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: overview.page.historyCount
                        font.family: KivoTheme.bodyMedium.font.family
                        font.pixelSize: KivoTheme.scaled(KivoTheme.bodyMedium.size)
                        color: KivoTheme.onSurfaceVariant
                    }
                    KivoIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron-forward"
                        size: 14
                        color: KivoTheme.onSurfaceVariant
                        transform: Scale { origin.x: 7; xScale: historyRow.LayoutMirroring.enabled ? -1 : 1 }
                    }
                }
                TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: overview.page.openHistory() }
            }
        }
        Card {
            visible: !overview.recordingsShown && overview.page.recent.length > 0
            height: stripColumn.implicitHeight + 24
            Column {
                id: stripColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                ActivityStrip {
                    width: parent.width
                    height: implicitHeight
                    page: overview.page
                }
                Text {
                    objectName: "callerSummary"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: overview.page.summary
                    horizontalAlignment: Text.AlignLeft
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.onSurfaceVariant
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
        Card {
            id: numberCard
            objectName: "numberCard"
            visible: !overview.recordingsShown && !overview.page.noCallerId
            height: numberColumn.implicitHeight + 20
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: overview.page.numberLabel + " " + overview.page.number
            Column {
                id: numberColumn
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.right: parent.right
                anchors.rightMargin: 16
                y: 10
                spacing: 2
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: overview.page.numberLabel
                    horizontalAlignment: Text.AlignLeft
                    font: KivoTheme.labelMedium.font
                    color: KivoTheme.onSurfaceVariant
                }
                Text {
                    width: parent.width
                    textFormat: Text.PlainText
                    text: overview.page.shownNumber
                    horizontalAlignment: Text.AlignLeft
                    font: KivoTheme.bodyLarge.font
                    color: KivoTheme.primary
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    visible: text !== ""
                    textFormat: Text.PlainText
                    text: overview.page.codeDescription
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    font: KivoTheme.bodySmall.font
                    color: KivoTheme.onSurfaceVariant
                }
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: overview.page.call()
                onLongPressed: overview.page.copyNumber()
            }
        }
        Text {
            objectName: "callerEmpty"
            visible: text !== ""
            width: parent.width
            topPadding: 8
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: {
                L10n.language
                return overview.page.listState === ListState.Failed ? L10n.tr("Couldn't load the calls.")
                     : overview.page.listState === ListState.Empty ? L10n.tr("No calls with this number yet.") : ""
            }
            font: KivoTheme.bodyMedium.font
            color: KivoTheme.onSurfaceVariant
        }
    }
}
