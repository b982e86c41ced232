pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// The "Go to date" month grid, for a sheet: Jalali months and a week from Saturday in Persian,
// Gregorian months and a week from Monday in English. Only days that have something (as
// `loadMonth` tells, month by month) and are not in the future can be picked. Picking one
// emits `picked` with the day at local midnight and, inside a glass sheet, closes the sheet
// with it.
//
//   KivoKit.showGlassSheet(this, Component { DayPicker { title: "Go to date"; loadMonth: (start, end) => ... } })
Item {
    id: root
    property var initial: new Date()
    // (first day of the month, first day of the next) -> day numbers (an array or Set), null
    // when it cannot tell, or a promise of either.
    property var loadMonth: null
    // [fill, text] of today's circle; the accent by default.
    property var colors: null
    property string title: "Go to date"     // English; shown translated
    property bool enableWhileLoading: false
    property var sheet: null                // set by the glass sheet that holds the picker
    readonly property alias model: picker
    signal picked(date day)

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 16

    readonly property color fill: colors ? colors[0] : KivoTheme.primary
    readonly property color todayText: colors ? colors[1] : KivoTheme.onPrimary

    DayPickerModel {
        id: picker
        initial: root.initial
        loader: root.loadMonth
        enableWhileLoading: root.enableWhileLoading
        persian: L10n.language === "fa"
    }

    function pick(index) {
        const day = picker.dateOf(index)
        root.picked(day)
        if (root.sheet)
            root.sheet.finish(day)
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 16
            width: parent.width - 32
            spacing: 8

            KivoText {
                objectName: "title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.title
                font: KivoTheme.titleMedium.font
                color: KivoTheme.onSurface
            }

            // As wide as the grid, so the month steps stand over its outer columns.
            Item {
                width: grid.width
                height: 44
                anchors.horizontalCenter: parent.horizontalCenter

                MonthStepButton {
                    objectName: "previousMonth"
                    anchors.left: parent.left
                    tooltip: "Previous month"
                    forward: false
                    onClicked: picker.previous()
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    KivoText {
                        objectName: "monthLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: picker.monthLabel
                        font: KivoTheme.titleSmall.font
                        color: KivoTheme.onSurface
                    }
                    Item {
                        objectName: "busy"
                        visible: picker.busy
                        width: 12
                        height: 12
                        anchors.verticalCenter: parent.verticalCenter
                        Shape {
                            anchors.fill: parent
                            RotationAnimator on rotation {
                                running: picker.busy && !KivoKit.reducedMotion
                                from: 0
                                to: 360
                                duration: 900
                                loops: Animation.Infinite
                            }
                            ShapePath {
                                strokeColor: KivoTheme.onSurfaceVariant
                                strokeWidth: 1.5
                                fillColor: "transparent"
                                capStyle: ShapePath.RoundCap
                                PathAngleArc { centerX: 6; centerY: 6; radiusX: 5.25; radiusY: 5.25; startAngle: 0; sweepAngle: 270 }
                            }
                        }
                    }
                }
                MonthStepButton {
                    objectName: "nextMonth"
                    anchors.right: parent.right
                    tooltip: "Next month"
                    forward: true
                    enabled: picker.canGoForward
                    onClicked: picker.next()
                }
            }

            // Days keep a comfortable size in a wide sheet: the grid stops growing and centres.
            Grid {
                id: grid
                objectName: "grid"
                readonly property real cell: Math.min(48, Math.floor(column.width / 7))
                width: 7 * cell
                anchors.horizontalCenter: parent.horizontalCenter
                columns: 7

                Repeater {
                    model: picker.weekdays
                    Item {
                        id: letter
                        required property string modelData
                        width: grid.cell
                        height: 24
                        Text {
                            anchors.centerIn: parent
                            text: letter.modelData
                            textFormat: Text.PlainText
                            font: KivoTheme.labelSmall.font
                            color: KivoTheme.onSurfaceVariant
                        }
                    }
                }
                Repeater {
                    model: picker.blanks
                    Item {
                        width: grid.cell
                        height: grid.cell
                    }
                }
                // By count, so that the cells stay and only follow the month's changes.
                Repeater {
                    model: picker.days.length
                    AbstractButton {
                        id: cell
                        required property int index
                        readonly property var modelData: picker.days[index] ? picker.days[index] : ({ day: 0, enabled: false, today: false })
                        objectName: "day" + modelData.day
                        width: grid.cell
                        height: grid.cell
                        padding: 0
                        enabled: modelData.enabled
                        focusPolicy: Qt.NoFocus
                        background: null
                        contentItem: Item {
                            Rectangle {
                                anchors.centerIn: parent
                                width: Math.min(parent.width, parent.height) - 4
                                height: width
                                radius: width / 2
                                color: cell.modelData.today ? root.fill
                                     : cell.hovered ? Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b, 0.06)
                                     : "transparent"
                            }
                            KivoText {
                                anchors.centerIn: parent
                                text: String(cell.modelData.day)
                                font: KivoTheme.type(cell.modelData.today ? 600 : 400, KivoTheme.onSurface, 14, 1.2).font
                                color: cell.modelData.today ? root.todayText
                                     : Qt.rgba(KivoTheme.onSurface.r, KivoTheme.onSurface.g, KivoTheme.onSurface.b,
                                               cell.modelData.enabled ? 1 : 0.3)
                            }
                        }
                        onClicked: root.pick(index)
                    }
                }
            }
        }
    }

    component MonthStepButton: AbstractButton {
        id: step
        property string tooltip
        property bool forward: false
        width: 40
        height: 40
        padding: 0
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: ToolTip.text
        background: null
        contentItem: Item {
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: KivoTheme.onSurface
                opacity: !step.enabled ? 0 : step.pressed ? 0.1 : step.hovered ? 0.05 : 0
            }
            // The back chevron points toward the start edge; forward mirrors it.
            KivoIcon {
                anchors.centerIn: parent
                name: "back-chevron"
                size: 24
                color: KivoTheme.onSurface
                opacity: step.enabled ? 1 : 0.3
                transform: Scale {
                    origin.x: 12
                    xScale: step.forward !== L10n.rightToLeft ? -1 : 1
                }
            }
        }
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.tr(step.tooltip) }
    }
}
