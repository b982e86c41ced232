import QtQuick
import QtQuick.Templates as T
import Kivo.History
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The callers opened where no caller pane is mounted (the narrow layout): each one a page over
// the whole window, above the search it may have been chosen from, which is still there when
// the page goes back. Fills the item it is placed in (the home shell).
Item {
    id: host
    objectName: "callerPages"
    // The pages open, oldest first.
    property var pages: []
    // What had the keyboard before the first page (the search's field, say) gets it back after
    // the last one.
    property Item returnFocus: null

    // Not named "model": the pages inside have a `model` of their own, which would shadow it.
    CallerPagesModel {
        id: pagesModel
        onPageRequested: (page, name, number, named) => {
            if (host.pages.length === 0)
                host.returnFocus = host.Window.activeFocusItem
            const popup = pageComponent.createObject(host, { page: page, name: name, number: number, named: named })
            host.pages = host.pages.concat([popup])
            popup.open()
        }
        onLeave: {
            for (const popup of host.pages.slice())
                popup.close()
        }
    }

    Component {
        id: pageComponent
        T.Popup {
            id: popup
            objectName: "callerPage"
            property int page: 0
            property string name
            property string number
            property bool named: false
            x: 0
            y: 0
            width: host.width
            height: host.height
            modal: true
            dim: false
            focus: true
            padding: 0
            margins: 0
            // Takes every press on the pop-up that its controls leave, so nothing under it reacts.
            background: PressFloor {}
            closePolicy: T.Popup.CloseOnEscape
            // The keyboard goes back as the page starts to slide out: the popup lets go of it at
            // once but Qt hands it on only after the exit transition, so a key pressed meanwhile
            // (Escape for the search under the page, right after a section's key) reached nothing.
            onAboutToHide: {
                host.pages = host.pages.filter(p => p !== popup)
                const below = host.pages.length > 0 ? host.pages[host.pages.length - 1] : null
                if (below)
                    below.forceActiveFocus()
                else if (host.returnFocus)
                    host.returnFocus.forceActiveFocus()
                if (!below)
                    host.returnFocus = null
            }
            onClosed: {
                pagesModel.forget(popup.page)
                popup.destroy()
            }

            // Slides in from the end side over 300 ms, and back out.
            property real v: 0
            enter: Transition {
                NumberAnimation { property: "v"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
            }
            exit: Transition {
                NumberAnimation { property: "v"; to: 0; duration: 220; easing.type: Easing.InOutCubic }
            }

            contentItem: Item {
                LayoutMirroring.enabled: L10n.rightToLeft
                LayoutMirroring.childrenInherit: true
                transform: Translate { x: (1 - popup.v) * popup.width * (L10n.rightToLeft ? -1 : 1) }
                // A room row's page is the room's; every other target is a caller's.
                Loader {
                    anchors.fill: parent
                    readonly property string roomId: pagesModel.roomId(popup.page)
                    sourceComponent: roomId !== "" ? roomComponent : callerComponent
                    Component {
                        id: callerComponent
                        CallerPage {
                            target: pagesModel.target(popup.page)
                            topInset: 32
                            closeAction: () => popup.close()
                        }
                    }
                    Component {
                        id: roomComponent
                        RoomPage {
                            roomId: pagesModel.roomId(popup.page)
                            title: popup.name
                            topInset: 32
                            closeAction: () => popup.close()
                        }
                    }
                }
                TitleBarSpacer {
                    height: 32
                    buttons: true
                }
            }
        }
    }
}
