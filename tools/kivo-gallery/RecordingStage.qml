import QtQuick
import Kivo.History
import Kivo.Recording
import Kivo.Theme
import Kivo.Widgets

// The recording player's views side by side, for the recording fixtures: the recording sheet's
// content with the full player of the call the engine holds, slim players (two lanes, one
// lane, bare), and the transcript's summary, preview and lines with a search.
Item {
    id: stage
    readonly property bool wide: width >= 900
    property string query: "price"

    readonly property var fullCall: ({ id: "c-full", number: "09121234567", direction: "inbound", duration: 95,
        recordings: ["mixed", "in", "out"], startedAt: Date.now() - 4000 * 1000, ourNumber: "02191001009" })
    readonly property var slimCall: ({ id: "c-slim", number: "105", direction: "internal", duration: 95,
        recordings: ["in", "out"], startedAt: Date.now() - 90000 * 1000 })
    readonly property var mixedCall: ({ id: "c-mixed", number: "02188776655", direction: "outbound", duration: 95,
        recordings: ["mixed"], startedAt: Date.now() - 200000 * 1000 })
    readonly property var transcript: ({
        status: "done", mode: "auto",
        summary: "Reza asked about the delivery of the March order; Sara confirmed the new price and promised the invoice by Sunday.",
        actions: [{ at: "0:42", what: "Send the updated invoice", who: "Sara" },
                  { what: "Check the warehouse stock", who: "" },
                  { at: "1:20", what: "تماس با انبار برای زمان ارسال", who: "رضا" }],
        chapters: [{ at: "0:00", title: "Order" }, { at: "0:50", title: "Price" }],
        lines: [{ speaker: "a", startMs: 4000, endMs: 9000, text: "Hello, I'm calling about the March order and its price." },
                { speaker: "b", startMs: 9500, endMs: 15000, text: "سلام، قیمت جدید را برایتان می‌فرستم." }]
    })
    readonly property var lines: [
        { speaker: "a", start: 4000, end: 9000, text: "Hello, I'm calling about the March order and its price." },
        { speaker: "b", start: 9500, end: 15000, text: "سلام، قیمت جدید را برایتان می‌فرستم. Price list attached." }]

    Flickable {
        anchors.fill: parent
        contentHeight: columns.height + 40
        clip: true
        Flow {
            id: columns
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 24
            readonly property real column: stage.wide ? (width - spacing) / 2 : width

            Rectangle {
                width: columns.column
                height: content.implicitHeight + 24
                radius: 24
                color: KivoTheme.surfaceContainerLow
                RecordingContent {
                    id: content
                    y: 16
                    width: parent.width
                    call: stage.fullCall
                    title: "Reza Karimi"
                    autoplay: false
                }
            }
            Column {
                width: columns.column
                spacing: 18
                RecordingPlayer {
                    width: parent.width
                    slim: true
                    call: stage.slimCall
                    title: "Ali Rezaei"
                }
                RecordingPlayer {
                    width: parent.width
                    slim: true
                    call: stage.mixedCall
                    title: "Pars Logistics"
                }
                RecordingPlayer {
                    width: parent.width
                    slim: true
                    bare: true
                    call: stage.mixedCall
                    title: "Pars Logistics"
                }
                TranscriptSummary {
                    width: parent.width
                    summary: stage.transcript.summary
                    actions: [{ who: "Sara", what: "Send the updated invoice", time: "0:42", at: 42000, rtl: false },
                              { who: "", what: "Check the warehouse stock", time: "", at: -1, rtl: false },
                              { who: "رضا", what: "تماس با انبار برای زمان ارسال", time: "1:20", at: 80000, rtl: true }]
                    seekable: true
                }
                TranscriptPreview {
                    width: parent.width
                    text: stage.transcript.summary
                    counts: "3 action items · 2 chapters · 2 lines"
                    hasSummary: true
                }
                Repeater {
                    model: stage.lines
                    delegate: TranscriptLineView {
                        required property var modelData
                        required property int index
                        width: parent.width
                        line: ({ name: index === 0 ? "Reza Karimi" : "", number: index === 0 ? "09121234567" : "",
                                 you: index !== 0, time: index === 0 ? "0:04" : "0:09", text: modelData.text,
                                 rtl: index !== 0, muted: index === 1 })
                        you: ({ name: "Sara Ahmadi", username: "sara", version: 0 })
                        current: index === 0
                        query: stage.query
                    }
                }
            }
        }
    }
}
