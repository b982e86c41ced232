import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n
import Kivo.History
import Kivo.Recording

// Everything the user has with one number: the overview (who it is, its actions, the recent
// calls, the activity strip) and the whole history by day, which replace each other. In the
// pane `closeAction` closes the pane; as a page, back pops it. Back from the history returns to
// the overview first.
FocusScope {
    id: view
    objectName: "callerPage"
    // A CallerTarget from the pane; unset: the page last asked for.
    property var target
    property var closeAction: null
    property real topInset: 0
    property double pickerDay: 0
    readonly property CallerPageModel model: caller
    readonly property bool compact: caller.showingHistory || overview.contentY + overview.topMargin > 190

    CallerPageModel {
        id: caller
        onRevealRequested: (row, alignment, stayIfShown) => Qt.callLater(() => history.reveal(row, alignment, stayIfShown))
        onLeaveRequested: view.leave()
        onFailed: text => KivoKit.showToast(view, text)
        onToast: (text, kind) => KivoKit.showToast(view, text, kind)
        onSmsChannelAsked: (number, channels) => {
            const m = caller
            KivoKit.showChoice(view, channels, L10n.tr("Send from")).then(channel => {
                if (m && channel)
                    m.textFrom(number, channel)
            })
        }
        onConversationRequested: call => view.openConversation(call)
        onRecordingRequested: (call, title) => recordingSheet.showRecordingPlayer(view, call, title, true)
    }
    RecordingSheet { id: recordingSheet }
    Component.onCompleted: caller.target = view.target

    function leave() {
        if (view.closeAction) {
            view.closeAction()
            return
        }
        const stack = view.StackView.view
        if (stack && stack.depth > 1)
            stack.pop()
    }
    function back() {
        if (conversation.call)
            closeConversation()
        else if (caller.showingHistory)
            caller.showHistory(false)
        else
            leave()
    }
    // A call's transcript as a conversation, over the page until its back button.
    function openConversation(call) {
        conversation.call = call
        conversation.shown = true
    }
    function closeConversation() {
        conversation.shown = false
        view.forceActiveFocus()
    }
    function pickDay(day) {
        view.pickerDay = day
        KivoKit.showGlassSheet(view, dayPicker, { maxWidth: 380 }).then(picked => {
            if (picked)
                caller.toDay(picked.getTime())
        })
    }
    function openNumberMenu(at) {
        KivoKit.showRowMenu(at, [
            { label: L10n.tr("Copy number"), icon: "", value: () => caller.copyNumber() },
            { label: L10n.tr("Edit before calling"), icon: "", value: () => caller.editBeforeCalling() }
        ], L10n.localDigits(caller.number))
    }
    Keys.onBackPressed: back()

    Component {
        id: dayPicker
        DayPicker {
            title: "Go to date"
            initial: new Date(view.pickerDay)
            loadMonth: (start, end) => new Promise(resolve => caller.monthMarks(start, resolve))
        }
    }

    // The page under a conversation that covers it is not drawn.
    Item {
        anchors.fill: parent
        visible: conversation.v < 1

        GroupedPage { anchors.fill: parent }

        // The wash of the caller's colours behind the header; it rides up with the overview.
        Rectangle {
            width: parent.width
            height: view.topInset + 56 + 380
            y: -Math.min(600, Math.max(0, overview.contentY + overview.topMargin))
            opacity: overview.opacity
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(caller.washSecond.r, caller.washSecond.g, caller.washSecond.b, 0.55) }
                GradientStop { position: 0.55; color: Qt.rgba(caller.washFirst.r, caller.washFirst.g, caller.washFirst.b, 0.22) }
                GradientStop { position: 1; color: "transparent" }
            }
        }

        CallerOverview {
            id: overview
            anchors.fill: parent
            page: caller
            topInset: view.topInset
            visible: opacity > 0
            opacity: caller.showingHistory ? 0 : 1
            x: caller.showingHistory ? (view.LayoutMirroring.enabled ? 0.3 : -0.3) * view.width : 0
            Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
            Behavior on x { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
            onNumberMenuAsked: at => view.openNumberMenu(at)
        }
        CallerHistory {
            id: history
            width: parent.width
            height: parent.height
            page: caller
            topInset: view.topInset
            visible: opacity > 0
            opacity: caller.showingHistory ? 1 : 0
            x: caller.showingHistory ? 0 : (view.LayoutMirroring.enabled ? -1 : 1) * view.width
            Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
            Behavior on x { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
            onDayPicked: day => view.pickDay(day)
        }

        CallerBar {
            width: parent.width
            y: view.topInset
            title: caller.title
            second: { L10n.language; return caller.showingHistory ? L10n.tr("Call history") : caller.line }
            name: caller.name
            number: caller.number
            compact: view.compact
            callable: !caller.noCallerId
            onBackTapped: view.back()
            onCallTapped: caller.call()
            onTitleTapped: KivoKit.scrollToTop(caller.showingHistory ? history : overview)
        }
    }

    // Slides in from the end side over the page, and back out; it is let go once out of view.
    Loader {
        id: conversation
        objectName: "callerConversation"
        property var call: null
        property bool shown: false
        property real v: shown ? 1 : 0
        Behavior on v { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        onVChanged: if (v === 0 && !shown) call = null
        anchors.fill: parent
        active: call !== null
        visible: v > 0
        transform: Translate { x: (1 - conversation.v) * view.width * (view.LayoutMirroring.enabled ? -1 : 1) }
        sourceComponent: Item {
            // The page lies over the caller's: a press on it reaches nothing beneath.
            PressFloor {}
            CallTranscriptModel {
                id: talk
                call: conversation.call
                name: caller.name
            }
            ConversationPage {
                anchors.fill: parent
                kind: "call"
                transcriptId: talk.callId
                title: caller.name
                when: talk.when
                faces: [{ name: caller.name, number: caller.number }]
                voices: talk.voices
                live: talk.live
                playing: talk.playing
                loading: talk.loading
                enginePosition: Math.max(0, talk.position)
                duration: talk.duration
                topInset: view.topInset
                back: () => view.closeConversation()
                onPlayRequested: (ms, autoplay) => talk.playFrom(ms, autoplay)
                onPauseRequested: talk.pause()
            }
        }
    }
}
