import QtQuick
import Kivo.Navigation
import Kivo.History
import Kivo.Recording
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The Calls section: the history from the server as one list, narrowed by the filter menu,
// with rows that call back, open the caller and offer their menu. `headerActions` are the
// shell's header actions, given by whoever places the view; its filter button
// (RecentsFilterButton over `model`) sits among them.
Item {
    id: view
    objectName: "recentsView"
    property real topInset: 0
    property Component headerActions: null
    readonly property RecentsModel model: recents

    RecentsModel {
        id: recents
        onRecordingRequested: (call, title) => recordingSheet.showRecordingPlayer(view, call, title)
        onFailed: text => KivoKit.showToast(view, text)
        onToast: (text, kind) => KivoKit.showToast(view, text, kind)
        onSmsChannelAsked: (number, channels) => {
            const m = recents
            KivoKit.showChoice(view, channels, L10n.tr("Send from")).then(channel => {
                if (m && channel)
                    m.textFrom(number, channel)
            })
        }
        onCallAgainAsked: roomId => callAgain.start(roomId)
    }
    RecordingSheet { id: recordingSheet }
    // The people of an ended room to pick and call again.
    CallAgainFlow { id: callAgain }
    function showCallAgain(offer) { callAgain.show(offer) }

    function openMenu(row, item, at) {
        const entries = recents.menu(row).map(e => ({ label: e.label, icon: "", value: () => recents.run(row, e.action) }))
        KivoKit.showRowMenu(item, entries, recents.menuTitle(row), at)
    }

    SectionScroll {
        anchors.fill: parent
        anchors.topMargin: view.topInset
        section: AppSection.Recents

        GlassSection {
            anchors.fill: parent
            header: Component {
                PanelHeader {
                    title: { L10n.language; return L10n.tr("Calls") }
                    actions: view.headerActions
                }
            }
            body: Component {
                Item {
                    // A pull reloads the history from its first page; the spinner turns until
                    // the reload has ended.
                    PullToRefresh {
                        anchors.fill: parent
                        visible: recents.listState === ListState.Rows
                        refresh: () => new Promise(resolve => Navigation.reloadSection(AppSection.Recents, () => resolve()))
                        ListView {
                            id: list
                            objectName: "recentsList"
                            leftMargin: 8
                            rightMargin: 8
                            // The last rows end above the narrow layout's floating bottom bar.
                            bottomMargin: FloatingNav.clearance + 8
                            model: recents
                            delegate: RecentRow {
                                width: ListView.view.width - 16
                                selected: callId !== "" && callId === recents.selectedCallId
                                hasDivider: index < ListView.view.count - 1
                                onOpened: recents.open(index)
                                onCalledBack: recents.callBack(index)
                                onMenuAsked: at => view.openMenu(index, this, at)
                                onRecordingAsked: recents.run(index, "Play recording")
                                onMessageAsked: recents.message(index)
                                onCopyAsked: recents.copyNumber(index)
                                onVoicemailAsked: recents.openVoicemail(index)
                            }
                            footer: Loader {
                                width: ListView.view.width - 16
                                active: recents.moreToLoad
                                sourceComponent: LoadingMore {
                                    objectName: "loadingOlderCalls"
                                    label: { L10n.language; return L10n.tr("Loading older calls") }
                                    Component.onCompleted: Qt.callLater(recents.loadMore)
                                }
                            }
                            // The loading row at the end is built once and kept: where the end
                            // is (and with it the row) the list tells whenever it moves, also
                            // when rows come in or the view grows, and the next page is asked
                            // for while it is near, narrowed or not.
                            readonly property real roomBelow: contentHeight - (contentY + height)
                            onRoomBelowChanged: recents.showEnd(roomBelow)
                            readonly property int topRow: count > 0 ? indexAt(width / 2, contentY + 1) : -1
                            onTopRowChanged: recents.showTop(topRow)
                        }
                    }
                    EmptyState {
                        anchors.fill: parent
                        anchors.topMargin: FloatingHeader.height
                        visible: recents.listState === ListState.Failed || recents.listState === ListState.Empty || recents.listState === ListState.NoMatch
                        icon: recents.listState === ListState.Failed ? "../../History/icons/cloud-off"
                            : recents.listState === ListState.Empty ? "../../History/icons/history" : "search-off"
                        title: {
                            L10n.language
                            return L10n.tr(recents.listState === ListState.Failed ? "Could not load recents"
                                         : recents.listState === ListState.Empty ? "No calls yet" : "No matching calls")
                        }
                        text: {
                            L10n.language
                            return recents.listState === ListState.Failed ? recents.errorText
                                 : L10n.tr(recents.listState === ListState.Empty ? "Calls to and from your extension appear here." : "Try a different filter.")
                        }
                        button: recents.listState === ListState.Failed ? retry : null
                        property Component retry: Component {
                            SettingsButton {
                                label: { L10n.language; return L10n.tr("Try again") }
                                tap: () => recents.reload()
                            }
                        }
                    }
                    AnimatedKivoMark {
                        anchors.centerIn: parent
                        visible: recents.listState === ListState.Loading
                        width: 40
                        height: 40
                    }
                }
            }
        }
    }
}
