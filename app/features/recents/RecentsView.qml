import QtQuick
import Kivo.Navigation
import Kivo.Recents
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The Calls section: the history from the server as one list, narrowed by the filter menu,
// with rows that call back, open the caller and offer their menu. `headerActions` are the
// shell's header actions, given by whoever places the view.
Item {
    id: view
    objectName: "recentsView"
    property real topInset: 0
    property Component headerActions: null
    readonly property RecentsModel model: recents

    RecentsModel {
        id: recents
        onRecordingRequested: (call, title) => recordingSheet.showRecordingPlayer(view, call, title)
        onToast: message => KivoKit.showToast(view, message)
        onSmsChannelAsked: (number, channels) => {
            const m = recents
            KivoKit.showChoice(view, channels, L10n.tr("Send from")).then(channel => {
                if (m && channel)
                    m.textFrom(number, channel)
            })
        }
        onCallAgainOffered: offer => view.showCallAgain(offer)
    }
    RecordingSheet { id: recordingSheet }
    // The people of an ended room to pick and call again; the model rings the picked ones.
    property var callAgainOffer: ({ candidates: [] })
    function showCallAgain(offer) {
        callAgainOffer = offer
        const m = recents
        KivoKit.showGlassSheet(view, callAgainSheet).then(numbers => {
            if (m && numbers && numbers.length > 0)
                m.callRoomAgain(offer.roomId, numbers)
        })
    }
    Component {
        id: callAgainSheet
        CallAgainSheet { world: view.callAgainOffer }
    }

    function openFilter(anchor) {
        const groups = recents.filterGroups().map(group => group.map(option => Object.assign({}, option, {
            icon: "../../Recents/icons/" + option.icon,
            iconColor: option.filter === 1 && option.icon === "call-missed" ? KivoTheme.error : undefined,
            onTap: () => recents.choose(option.filter, option.key)
        })))
        KitRules.showFilterMenu(view, anchor, groups)
    }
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
                    actions: Component {
                        Row {
                            spacing: 4
                            FilterButton {
                                objectName: "callsFilter"
                                visible: recents.hasCalls
                                active: recents.narrowed
                                onOpened: anchor => view.openFilter(anchor)
                            }
                            Loader { sourceComponent: view.headerActions }
                        }
                    }
                }
            }
            body: Component {
                Item {
                    ListView {
                        id: list
                        objectName: "recentsList"
                        anchors.fill: parent
                        visible: recents.shown === 4
                        topMargin: FloatingHeader.height
                        leftMargin: 8
                        rightMargin: 8
                        bottomMargin: 24
                        boundsBehavior: Flickable.DragOverBounds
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
                        }
                        footer: Loader {
                            width: ListView.view.width - 16
                            active: recents.moreToLoad
                            sourceComponent: LoadingMore {
                                label: { L10n.language; return L10n.tr("Loading older calls") }
                                Component.onCompleted: Qt.callLater(recents.loadMore)
                            }
                        }
                        // Also when rows come in or the view grows: a page that leaves the end
                        // in view asks for the next one.
                        readonly property real roomBelow: contentHeight - (contentY + height)
                        onRoomBelowChanged: recents.showEnd(roomBelow)
                    }
                    EmptyState {
                        anchors.fill: parent
                        anchors.topMargin: FloatingHeader.height
                        visible: recents.shown === 1 || recents.shown === 2 || recents.shown === 3
                        icon: ""
                        title: {
                            L10n.language
                            return L10n.tr(recents.shown === 1 ? "Could not load recents"
                                         : recents.shown === 2 ? "No calls yet" : "No matching calls")
                        }
                        text: {
                            L10n.language
                            return recents.shown === 1 ? recents.errorText
                                 : L10n.tr(recents.shown === 2 ? "Calls to and from your extension appear here." : "Try a different filter.")
                        }
                        button: recents.shown === 1 ? retry : null
                        property Component retry: Component {
                            SettingsButton {
                                label: { L10n.language; return L10n.tr("Try again") }
                                tap: () => recents.reload()
                            }
                        }
                    }
                    AnimatedKivoMark {
                        anchors.centerIn: parent
                        visible: recents.shown === 0
                        width: 40
                        height: 40
                    }
                }
            }
        }
    }
}
