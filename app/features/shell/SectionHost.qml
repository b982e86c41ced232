import QtQuick
import Kivo.Navigation
import Kivo.Shell
import Kivo.Widgets

// One section's view, built from its slot inside the section's scroll scope, with its list's
// scroll reports going to the shell.
Item {
    id: host
    required property HomeModel model
    required property ShellSlots slots
    required property int section
    // The settings panel's back control (a function), or null.
    property var backAction: null

    function slotOf(s) {
        switch (s) {
        case AppSection.Recents: return slots.recents
        case AppSection.Contacts: return slots.contacts
        case AppSection.Voicemail: return slots.inbox
        case AppSection.Settings: return slots.settings
        default: return slots.phonePanel
        }
    }

    SectionTrouble {
        id: trouble
        section: host.section
    }

    ScrollReports {
        anchors.fill: parent
        onReported: (kind, list, position, maximum, delta) =>
            host.model.scrolled(kind, true, true, position, 0, maximum, delta, LoadingMoreLists.inList(list))
        Loader {
            id: loader
            anchors.fill: parent
            sourceComponent: host.slotOf(host.section)
            onLoaded: {
                if (host.section === AppSection.Settings)
                    item["backAction"] = Qt.binding(() => host.backAction)
            }
        }
    }

    // What is wrong while the section's data cannot be had; the list stays as it was. A view
    // that says it itself where it does not cover a field (the Inbox's open chat) has none.
    TroubleNotice {
        objectName: "troubleNotice"
        // Over whatever the layout lays on the list's bottom (the wide layout's fade).
        z: 2
        visible: trouble.shown && !(loader.item && loader.item.ownTroubleNotice === true)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16 + FloatingNav.clearance
        width: implicitWidth
        maxWidth: Math.min(520, host.width - 32)
        text: trouble.text
        busy: trouble.busy
        retry: () => trouble.retry()
    }
}
