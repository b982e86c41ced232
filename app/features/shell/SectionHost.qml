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
}
