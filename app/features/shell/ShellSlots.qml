import QtQuick
import Kivo.Navigation
import Kivo.Shell
import Kivo.Theme
import Kivo.LiquidTabs

// The views the shell hosts, each built by its own area: one slot each, filled here with a
// stand-in until that area's view exists. The shell gives each view what the slot says.
QtObject {
    // The Calls section.
    property Component recents: Component { SectionPlaceholder { section: AppSection.Recents } }
    // The Contacts section.
    property Component contacts: Component { SectionPlaceholder { section: AppSection.Contacts } }
    // The Inbox section.
    property Component inbox: Component { SectionPlaceholder { section: AppSection.Voicemail } }
    // The Settings section; `backAction` (a function or null) is the first page's back control.
    property Component settings: Component { SectionPlaceholder { section: AppSection.Settings } }
    // The phone panel: the dial pad, or the call while one is up (never under
    // CallShownElsewhere); `topInset` is the room it keeps at its top.
    property Component phonePanel: Component { PhonePanelPlaceholder {} }
    // The caller pane of the call history, over the phone panel; `topInset` as above.
    property Component callerPane: Component {
        Rectangle {
            property real topInset: 0
            color: KivoTheme.surface
        }
    }
    // What shows the callers opened where no caller pane is mounted (the narrow layout), over
    // the whole shell; it fills the shell and is built once.
    property Component callerPages: Component { Item {} }
    // The offer to continue a call running on another device (as high as it needs, 0 when
    // there is none), and its content for the bottom bar's accessory.
    property Component continueCall: Component { Item { implicitHeight: 0 } }
    property Component continueCallCapsule: Component { Item {} }
    // The narrow layout's bottom bar.
    property Component bottomBar: Component { GlassNavBar {} }

    // The global search, as a dialog in a wide window and as a page otherwise: the window's
    // shortcuts (AppShortcuts) open it on every search request.
    function openSearch(context, wide) { Navigation.openSearch() }
    // The full player of the recording that plays on.
    function showRecordingPlayer(context) {}
    // The presence sheet; resolves when it closes.
    function showStatusSheet(context) { return Promise.resolve() }
}
