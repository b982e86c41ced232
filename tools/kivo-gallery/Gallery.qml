import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// Every control of the kit, each in a cell over the same busy backdrop. kivo-gallery
// switches the form (KivoGlass), the brightness and the language between shots.
// Later controls: add a GalleryCell with a cellName to the Flow below.
Item {
    id: root
    property bool persian: false
    width: 1360
    height: 980
    LayoutMirroring.enabled: persian
    LayoutMirroring.childrenInherit: true

    readonly property bool glass: KivoGlass.useLiquidGlass
    function t(en, fa) { return persian ? fa : en }

    GlassBackdrop {
        anchors.fill: parent
        BackdropPattern { anchors.fill: parent }
        Rectangle {
            anchors.fill: parent
            color: KivoKit.windowGlassTint(KivoTheme.dark)
        }
    }

    Flow {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 10

        GalleryCell {
            cellName: "LiquidPanel"
            title: root.glass ? "LiquidPanel (glass)" : "PlainPanel (plain)"
            Row {
                spacing: 14
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: [
                        { label: root.t("Light", "سبک"), amount: 0, blur: -1, tint: "transparent", circle: false },
                        { label: root.t("Frosted", "مات"), amount: 0.4, blur: 18, tint: "transparent", circle: false },
                        { label: root.t("Tinted", "رنگی"), amount: 0, blur: -1, tint: KivoTheme.primary, circle: false },
                        { label: "", amount: 0, blur: -1, tint: "transparent", circle: true }
                    ]
                    Loader {
                        id: panelCell
                        required property var modelData
                        width: modelData.circle ? 64 : 96
                        height: modelData.circle ? 64 : 150
                        sourceComponent: root.glass ? glassPanel : plainPanel
                        Component {
                            id: glassPanel
                            LiquidPanel {
                                radius: 22
                                circle: panelCell.modelData.circle
                                amount: panelCell.modelData.amount
                                blur: panelCell.modelData.blur
                                tint: panelCell.modelData.tint
                                shadow: true
                                PanelLabel { text: panelCell.modelData.label }
                            }
                        }
                        Component {
                            id: plainPanel
                            PlainPanel {
                                radius: 22
                                circle: panelCell.modelData.circle
                                tint: panelCell.modelData.tint
                                shadow: true
                                PanelLabel { text: panelCell.modelData.label }
                            }
                        }
                    }
                }
            }
        }

        GalleryCell {
            cellName: "KivoLens"
            title: root.glass ? "KivoLens: default, frosted, clear, loupe 0.86, tinted" : "KivoLens (plain: flat fill)"
            Row {
                spacing: 12
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: [
                        { frosted: false, clear: false, mag: 1, tint: "transparent" },
                        { frosted: true, clear: false, mag: 1, tint: "transparent" },
                        { frosted: false, clear: true, mag: 1, tint: "transparent" },
                        { frosted: false, clear: true, mag: 0.86, tint: "transparent" },
                        { frosted: false, clear: false, mag: 1, tint: "#ff3b30" }
                    ]
                    Loader {
                        id: lensCell
                        required property var modelData
                        width: 72
                        height: 150
                        sourceComponent: root.glass ? lensGlass : lensPlain
                        Component {
                            id: lensGlass
                            KivoLens {
                                radius: 36
                                frosted: lensCell.modelData.frosted
                                clear: lensCell.modelData.clear
                                magnification: lensCell.modelData.mag
                                tint: lensCell.modelData.tint
                            }
                        }
                        Component {
                            id: lensPlain
                            PlainPanel { radius: 36; tint: lensCell.modelData.tint }
                        }
                    }
                }
            }
        }

        GalleryCell {
            cellName: "PersonAvatar"
            title: "PersonAvatar" + (root.glass ? " (glass)" : " (plain)")
            Column {
                spacing: 10
                anchors.verticalCenter: parent.verticalCenter
                Row {
                    spacing: 10
                    PersonAvatar { size: 104; name: root.t("Sara Karimi", "سارا کریمی"); glass: root.glass; presence: "available" }
                    Column {
                        spacing: 8
                        Row {
                            spacing: 8
                            PersonAvatar { size: 40; name: "Sara Karimi"; glass: root.glass; presence: "busy" }
                            PersonAvatar { size: 40; name: "علی رضایی"; glass: root.glass; presence: "occupied" }
                            PersonAvatar { size: 40; name: "+98 21 5555"; glass: root.glass }
                            PersonAvatar { size: 40; name: "Voicemail"; number: "*97"; glass: root.glass }
                            PersonAvatar { size: 40; name: "Phone codes"; number: "*88"; glass: root.glass }
                            PersonAvatar { size: 40; name: "☎ Reception"; glass: root.glass; presence: "offline" }
                        }
                        Row {
                            spacing: 8
                            PersonAvatar { size: 34; name: "۱۲۳۴"; glass: root.glass }
                            PersonAvatar { size: 34; name: "Dr. Front Desk (Main)"; glass: root.glass; presence: "dnd" }
                            PersonAvatar { size: 34; name: "خانم مدیریت"; glass: root.glass; presence: "ringing" }
                            PersonAvatar { size: 34; name: "Record greeting"; number: "*971"; glass: root.glass }
                            PersonAvatar { size: 34; name: "Take over"; number: "*91"; glass: root.glass }
                            PersonAvatar { size: 26; name: "sales-team"; glass: root.glass; presence: "available" }
                            PersonAvatar { size: 26; name: "Icon"; icon: "microphone"; glass: root.glass }
                        }
                    }
                }
            }
        }

        GalleryCell {
            cellName: "KivoMark"
            title: "KivoMark 26 · 47.9 · 48 · 104"
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: KivoTheme.surface
                Row {
                    anchors.centerIn: parent
                    spacing: 24
                    KivoMark { size: 26; anchors.verticalCenter: parent.verticalCenter }
                    KivoMark { size: 47.9; anchors.verticalCenter: parent.verticalCenter }
                    KivoMark { size: 48; anchors.verticalCenter: parent.verticalCenter }
                    KivoMark { size: 104; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }

        GalleryCell {
            cellName: "AnimatedKivoMark"
            title: "AnimatedKivoMark 32 · 40 · 56 · reduced motion"
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: KivoTheme.surface
                Row {
                    anchors.centerIn: parent
                    spacing: 36
                    AnimatedKivoMark { size: 32; anchors.verticalCenter: parent.verticalCenter }
                    AnimatedKivoMark { size: 40; anchors.verticalCenter: parent.verticalCenter }
                    AnimatedKivoMark { size: 56; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }

        GalleryCell {
            cellName: "LivingKivoStar"
            title: "LivingKivoStar (still, and running)"
            Rectangle {
                anchors.fill: parent
                radius: 12
                gradient: Gradient {
                    GradientStop { position: 0; color: "#2b2a6b" }
                    GradientStop { position: 1; color: "#14142b" }
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 40
                    LivingKivoStar { size: 150; still: true }
                    LivingKivoStar { size: 150 }
                }
            }
        }

        GalleryCell {
            cellName: "GlassBackButton"
            title: "GlassBackButton · TitleBarSpacer · WindowDragArea"
            Column {
                anchors.fill: parent
                spacing: 10
                TitleBarSpacer {
                    height: 52
                    buttons: true
                    Rectangle {
                        anchors.fill: parent
                        color: Qt.rgba(KivoTheme.surface.r, KivoTheme.surface.g, KivoTheme.surface.b, 0.85)
                        border.color: KivoTheme.outline
                        border.width: 1
                        radius: 6
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: root.t("Drag here to move the window", "برای جابجایی پنجره بکشید")
                            font: KivoTheme.bodyMedium.font
                            color: KivoTheme.onSurface
                        }
                    }
                }
                Row {
                    spacing: 16
                    GlassBackButton {}
                    GlassBackButton {}
                }
            }
        }

        GalleryCell {
            cellName: "KivoScrollBar"
            title: "KivoScrollBar under a floating header"
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: KivoTheme.surface
                clip: true
                ListView {
                    id: list
                    anchors.fill: parent
                    model: 40
                    delegate: Item {
                        required property int index
                        width: ListView.view.width
                        height: 28
                        // The text view localises the digits as every text of the app does.
                        KivoText {
                            x: 12
                            width: parent.width - 24
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: root.persian ? Text.AlignRight : Text.AlignLeft
                            text: root.t("Row ", "ردیف ") + (parent.index + 1)
                            font: KivoTheme.bodyMedium.font
                            color: KivoTheme.onSurface
                        }
                    }
                    topMargin: 44
                    ScrollBar.vertical: KivoScrollBar { floatingHeaderHeight: 44; active: true }
                    Component.onCompleted: positionViewAtIndex(8, ListView.Beginning)
                }
                // A floating header as a section draws it: opaque, with a fade below it so
                // rows slide under it instead of showing through its title.
                Rectangle {
                    width: parent.width
                    height: 44
                    color: KivoTheme.surfaceContainerHigh
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: root.t("Floating header", "سربرگ شناور")
                        font: KivoTheme.titleMedium.font
                        color: KivoTheme.onSurface
                    }
                    Rectangle {
                        y: parent.height
                        width: parent.width
                        height: 16
                        gradient: Gradient {
                            GradientStop { position: 0; color: KivoTheme.surfaceContainerHigh }
                            GradientStop { position: 1; color: Qt.rgba(KivoTheme.surfaceContainerHigh.r, KivoTheme.surfaceContainerHigh.g, KivoTheme.surfaceContainerHigh.b, 0) }
                        }
                    }
                }
            }
        }

        GalleryCell {
            cellName: "KivoTheme"
            title: "KivoTheme: palette and text styles"
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: KivoTheme.surface
                Row {
                    x: 10
                    y: 8
                    spacing: 4
                    Repeater {
                        model: ["brand", "orange", "surfaceLow", "surfaceHigh", "surfaceHighest", "text", "secondaryText",
                                "separator", "outline", "green", "red"]
                        Rectangle {
                            required property string modelData
                            width: 22
                            height: 22
                            radius: 5
                            color: KivoTheme.palette[modelData]
                            border.color: KivoTheme.outline
                            border.width: 0.5
                        }
                    }
                    Rectangle { width: 22; height: 22; radius: 11; color: KivoTheme.primary }
                }
                Column {
                    x: 10
                    y: 36
                    spacing: 0
                    Repeater {
                        model: ["headlineSmall", "titleMedium", "bodyMedium", "labelSmall"]
                        Text {
                            required property string modelData
                            textFormat: Text.PlainText
                            text: modelData + " · " + root.t("Missed call from Sara", "تماس از دست رفته از سارا")
                            font: KivoTheme[modelData].font
                            color: KivoTheme[modelData].color
                            lineHeight: KivoTheme[modelData].lineHeight
                        }
                    }
                }
            }
        }

        GalleryCell {
            cellName: "PresenceText"
            title: "presenceText and presenceColor"
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: KivoTheme.surface
                Grid {
                    x: 12
                    y: 10
                    columns: 2
                    columnSpacing: 24
                    rowSpacing: 6
                    Repeater {
                        model: [["available", 0], ["occupied", 0], ["busy", 0], ["dnd", 0], ["ringing", 0],
                                ["offline", -1], ["offline", 0], ["offline", 1765000000]]
                        Row {
                            required property var modelData
                            spacing: 8
                            Rectangle {
                                width: 10
                                height: 10
                                radius: 5
                                anchors.verticalCenter: parent.verticalCenter
                                color: KivoKit.presenceColor(modelData[0])
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: {
                                    KivoKit.language
                                    return modelData[0] + ": " + KivoKit.presenceText(modelData[0], modelData[1])
                                }
                                font: KivoTheme.bodyMedium.font
                                color: KivoTheme.onSurface
                            }
                        }
                    }
                }
            }
        }

        GalleryCell {
            cellName: "GlassWarmUp"
            title: "GlassWarmUp (passes its content through)"
            GlassWarmUp {
                anchors.fill: parent
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: KivoTheme.surfaceContainerHigh
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: root.t("Home shell", "صفحه اصلی")
                        font: KivoTheme.titleLarge.font
                        color: KivoTheme.onSurface
                    }
                }
            }
        }
    }

    component PanelLabel: Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        font: KivoTheme.labelLarge.font
        color: KivoTheme.onSurface
    }
}
