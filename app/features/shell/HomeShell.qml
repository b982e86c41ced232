import QtQuick
import QtQuick.Controls
import Kivo.Shell
import Kivo.Theme
import Kivo.Widgets
import Kivo.LiquidTabs

// What a signed-in user lives in: the wide layout (sidebar, content card and side pane) from
// 900 wide, the narrow one (sections, bottom bar, settings panel and call page) below. The
// section shown lives in the navigation state, so it survives a switch of layout. A call that
// starts, or a second one that rings, closes whatever lies over the shell.
Item {
    id: shell
    objectName: "homeShell"
    readonly property HomeModel model: homeModel
    // The views other areas build; whoever places the shell fills them, stand-ins otherwise.
    property ShellSlots slots: ShellSlots {}
    readonly property Item layout: layoutLoader.item as Item

    HomeModel {
        id: homeModel
        width: shell.width
        onUncover: {
            KivoKit.closeModals(shell)
            navigator.pop(null)
        }
    }

    // The window has no glass behind it here: the shell lays its own ground, which the glass
    // controls bend, and tints it as the window glass would be.
    GlassBackdrop {
        anchors.fill: parent
        Rectangle {
            anchors.fill: parent
            color: homeModel.wide ? KivoTheme.surfaceContainerLow : KivoTheme.surface
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, 0.05) }
                GradientStop { position: 0.6; color: "transparent" }
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: homeModel.wide
        color: KivoKit.windowGlassTint(KivoTheme.dark)
    }

    // Pages pushed over the layout (a caller page, say) close when a call takes the front.
    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: layoutPage
    }
    // Callers opened without a pane come as pages over everything, the search included.
    Loader {
        objectName: "callerPages"
        anchors.fill: parent
        sourceComponent: shell.slots.callerPages
    }
    Item {
        id: layoutPage
        ViewLoader {
            id: layoutLoader
            anchors.fill: parent
            file: homeModel.wide ? "WideLayout.qml" : "NarrowLayout.qml"
            properties: ({ model: homeModel, slots: shell.slots, context: shell })
        }
    }
}
