import QtQuick
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The kit's overlays and headers, at rest: toasts, the alert, choice sheets, a row menu, a
// glass sheet, segmented controls, panel headers, an empty list and the loading row.
// Texts are English; the controls translate them.
Item {
    id: root
    property bool persian: false
    width: 1360
    height: 980
    LayoutMirroring.enabled: persian
    LayoutMirroring.childrenInherit: true

    readonly property bool glass: KivoGlass.useLiquidGlass

    GlassBackdrop {
        anchors.fill: parent
        BackdropPattern { anchors.fill: parent }
        Rectangle {
            anchors.fill: parent
            color: KivoKit.windowGlassTint(KivoTheme.dark)
        }
        // What lies under the glass of cells whose content is a page (the panel headers):
        // their pages are drawn here too, so the glass shows the page and not the pattern.
        Item {
            id: underlay
            anchors.fill: parent
        }
    }

    Flow {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        GalleryCell {
            cellName: "Toast"
            title: "Toast: done, busy, error (cut at 3 lines), warning"
            height: 320
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                Repeater {
                    model: [
                        { kind: "done", message: "Number copied" },
                        { kind: "busy", message: "Checking for updates…" },
                        { kind: "error", message: "Shows incoming and missed calls, and lets Kivo run when a call comes in. Kivo only stays running in the background if you keep it connected in this list." },
                        { kind: "warning", message: "Finish your current call first." }
                    ]
                    ToastCapsule {
                        required property var modelData
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: naturalWidth
                        height: naturalHeight
                        glass: root.glass
                        kind: modelData.kind
                        message: { L10n.language; return L10n.tr(modelData.message) }
                        maxTextWidth: 336
                    }
                }
            }
        }

        GalleryCell {
            cellName: "ConfirmAlert"
            title: root.glass ? "confirmAction (GlassAlert)" : "confirmAction (plain alert)"
            height: 320
            Loader {
                anchors.centerIn: parent
                width: 268
                sourceComponent: root.glass ? glassAlert : plainAlert
            }
            Component {
                id: glassAlert
                GlassAlert { title: "Sign out?"; message: "This device stops receiving calls until you connect it again."; actionLabel: "Sign out" }
            }
            Component {
                id: plainAlert
                PlainAlert { title: "Sign out?"; message: "This device stops receiving calls until you connect it again."; actionLabel: "Sign out" }
            }
        }

        GalleryCell {
            cellName: "ChoiceSheet"
            title: "showChoice with title and message; destructive + selected"
            height: 320
            Loader {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: root.glass ? 320 : 400
                sourceComponent: root.glass ? glassChoice : plainChoice
            }
            Component {
                id: glassChoice
                GlassChoice {
                    title: "Remove greeting"
                    message: "Callers will hear the default greeting again."
                    actions: [{ label: "Remove", destructive: true, selected: true }, { label: "Play" }, { label: "Record by phone" }]
                }
            }
            Component {
                id: plainChoice
                PlainChoice {
                    title: "Remove greeting"
                    message: "Callers will hear the default greeting again."
                    actions: [{ label: "Remove", destructive: true, selected: true }, { label: "Play" }, { label: "Record by phone" }]
                }
            }
        }

        GalleryCell {
            cellName: "ChoiceSheetPlain"
            title: "showChoice without a header"
            height: 220
            Loader {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: root.glass ? 320 : 400
                sourceComponent: root.glass ? glassBare : plainBare
            }
            Component {
                id: glassBare
                GlassChoice { actions: [{ label: "Buttons", selected: true }, { label: "Slide to answer" }] }
            }
            Component {
                id: plainBare
                PlainChoice { actions: [{ label: "Buttons", selected: true }, { label: "Slide to answer" }] }
            }
        }

        GalleryCell {
            id: menuCell
            cellName: "RowMenu"
            title: "showRowMenu at a point (pop-up menu)"
            height: 220
            Rectangle {
                id: menuRow
                width: parent.width
                height: 44
                radius: 10
                color: KivoTheme.palette.groupedCell
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    x: 14
                    text: "Sara Karimi · 0912 123 4567"
                    font: KivoTheme.bodyMedium.font
                    color: KivoTheme.onSurface
                }
            }
            Component.onCompleted: Qt.callLater(() => KivoKit.showRowMenu(menuRow, [
                { label: "Copy number", icon: "copy", value: () => {} },
                { label: "Call back", icon: "dial-pad", value: () => {} },
                { label: "Delete", icon: "trash", value: () => {} }
            ], "", Qt.point(root.persian ? menuRow.width - 10 : 10, 30)))
        }

        GalleryCell {
            cellName: "GlassSheet"
            title: root.glass ? "GlassSheet (glass) with its handle" : "GlassSheet (plain: blurred backdrop)"
            height: 220
            GlassSheet {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: 420
                handle: true
                Column {
                    width: parent.width
                    bottomPadding: 12
                    KivoTextRow { text: "Call everyone again"; strong: true }
                    KivoTextRow { text: "Pick who to call" }
                    KivoTextRow { text: "You join first, on your own; their phones ring with your name." }
                }
            }
        }

        GalleryCell {
            cellName: "GlassSegmented"
            title: "GlassSegmented: two, three with badges [0, 3, 120]"
            height: 160
            Column {
                width: parent.width
                spacing: 14
                GlassSegmented { width: 300; labels: ["Colleagues", "Phone"]; selected: 0 }
                GlassSegmented { width: parent.width; labels: ["All", "Voicemail", "Feedback"]; badges: [0, 3, 120]; selected: 1 }
            }
        }

        GalleryCell {
            id: panelCell
            cellName: "PanelHeader"
            title: "PanelHeader: at the top, and scrolled (glass header style " + (root.glass ? "on)" : "off)")
            height: 220
            Row {
                width: parent.width
                height: parent.height
                spacing: 10
                Repeater {
                    model: [false, true]
                    Rectangle {
                        id: section
                        required property bool modelData
                        width: (parent.width - 10) / 2
                        height: parent.height
                        radius: 12
                        color: root.glass ? "transparent" : KivoTheme.surface
                        clip: true
                        Rectangle {
                            parent: underlay
                            x: { panelCell.x; section.x; return section.mapToItem(underlay, 0, 0).x }
                            y: { panelCell.y; section.y; return section.mapToItem(underlay, 0, 0).y }
                            width: section.width
                            height: section.height
                            radius: 12
                            color: KivoTheme.surface
                        }
                        SectionScroll {
                            id: scroll
                            anchors.fill: parent
                            section: "calls"
                            ListView {
                                id: list
                                anchors.fill: parent
                                topMargin: 88
                                model: 30
                                delegate: KivoTextRow { width: ListView.view.width; text: "Missed call" }
                                function settle() { if (section.modelData) contentY = originY - topMargin + 200 }
                                Component.onCompleted: settle()
                                Connections {
                                    target: root
                                    function onPersianChanged() { Qt.callLater(list.settle) }
                                }
                            }
                            // The fade a section draws under its floating header (ScrollEdgeFade).
                            Rectangle {
                                id: fade
                                visible: root.glass && scroll.scrolled
                                width: parent.width
                                height: header.height + 28
                                gradient: Gradient {
                                    GradientStop { position: 0; color: Qt.rgba(KivoTheme.surface.r, KivoTheme.surface.g, KivoTheme.surface.b, 1) }
                                    GradientStop { position: header.height / fade.height; color: Qt.rgba(KivoTheme.surface.r, KivoTheme.surface.g, KivoTheme.surface.b, 1) }
                                    GradientStop { position: 1; color: Qt.rgba(KivoTheme.surface.r, KivoTheme.surface.g, KivoTheme.surface.b, 0) }
                                }
                            }
                            GlassHeaderStyle {
                                width: parent.width
                                height: header.height
                                liquid: root.glass
                                Rectangle {
                                    anchors.fill: parent
                                    visible: !root.glass
                                    color: KivoTheme.surface
                                }
                                PanelHeader {
                                    id: header
                                    title: "Calls"
                                    actions: Rectangle {
                                        width: 32
                                        height: 32
                                        radius: 16
                                        color: KivoTheme.palette.fill
                                        KivoIcon { anchors.centerIn: parent; name: "search"; size: 18; color: KivoTheme.onSurface }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        GalleryCell {
            cellName: "EmptyState"
            title: "EmptyState with text and a button"
            height: 220
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: KivoTheme.surface
                EmptyState {
                    anchors.fill: parent
                    icon: "voicemail"
                    title: "No voicemail"
                    text: "Messages left for your extension appear here."
                    button: SettingsButton { label: "Refresh"; tap: () => {} }
                }
            }
        }

        GalleryCell {
            cellName: "LoadingMore"
            title: "LoadingMore at the end of a list"
            height: 160
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: KivoTheme.surface
                ListView {
                    anchors.fill: parent
                    interactive: false
                    model: 2
                    delegate: KivoTextRow { width: ListView.view.width; text: "Missed call" }
                    footer: LoadingMore { width: ListView.view.width; label: "Loading older calls" }
                }
            }
        }
    }

    component KivoTextRow: Item {
        id: textRow
        property string text
        property bool strong: false
        width: parent ? parent.width : 200
        height: 40
        KivoText {
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            width: parent.width - 32
            text: textRow.text
            font: textRow.strong ? KivoTheme.titleSmall.font : KivoTheme.bodyMedium.font
            color: KivoTheme.onSurface
            elide: Text.ElideRight
        }
    }
}
