import QtQuick
import Kivo.Onboarding
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// The brand panel: logo and language toggle on top, the headline and its line below, over a
// large faint star that runs out past the panel's end edge. Wide: a card of its own with all
// corners rounded; narrow: across the top of the page with only its bottom corners rounded.
Item {
    id: panel
    required property ConnectModel model
    required property ConnectLayout geometry
    readonly property bool wide: geometry.wide
    readonly property bool persian: model.language === "fa"
    readonly property real radius: 28
    readonly property real padding: wide ? 36 : 24

    implicitHeight: wide ? 0 : geometry.brandTopMargin + topRow.height + 40 + texts.implicitHeight + 30
    clip: true

    Rectangle {
        id: card
        width: panel.width
        // Narrow: the top corners are pushed out of sight.
        y: panel.wide ? 0 : -panel.radius
        height: panel.height - y
        radius: panel.radius
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: "#2A2670" }
            GradientStop { position: 0.55; color: "#1C1B52" }
            GradientStop { position: 1; color: "#121235" }
        }
        border.width: panel.wide ? 1 : 0
        border.color: "#1FFFFFFF"
    }

    LivingKivoStar {
        size: panel.geometry.starSize
        color: "white"
        opacity: panel.geometry.starOpacity
        still: KivoKit.reducedMotion
        anchors.right: panel.right
        anchors.rightMargin: -size * (panel.wide ? 0.3 : 0.22)
        // Placed, not anchored: anchors switched from the bottom to the middle as the window
        // widens (under a window manager it opens narrow, then takes its size) held both for a
        // moment and squeezed the star's height to what lay between them, for good.
        y: panel.wide ? (panel.height - height) / 2 : panel.height - height + size * 0.18
        Accessible.ignored: true
    }

    Item {
        id: topRow
        x: panel.padding
        y: panel.wide ? panel.padding : panel.geometry.brandTopMargin
        width: panel.width - 2 * panel.padding
        height: Math.max(logo.height, toggle.height)

        Image {
            id: logo
            objectName: "logo"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            source: panel.persian ? "qrc:/qt/qml/Kivo/Onboarding/brand/kivo-logo-fa-dark.svg"
                                  : "qrc:/qt/qml/Kivo/Onboarding/brand/kivo-logo-dark.svg"
            height: panel.geometry.logoHeight
            sourceSize.height: height * 3
            width: implicitHeight > 0 ? height * implicitWidth / implicitHeight : 0
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.role: Accessible.Graphic
            Accessible.name: "Kivo"
        }
        LanguageToggle {
            id: toggle
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            model: panel.model
        }
    }

    Column {
        id: texts
        x: panel.padding
        width: panel.width - 2 * panel.padding
        y: panel.wide ? panel.height - panel.padding - implicitHeight : topRow.y + topRow.height + 40
        // The Persian headline's tightened lines leave its last line's descenders below its box.
        spacing: panel.geometry.lineGap + (panel.persian ? 0.12 * panel.geometry.headlineSize : 0)

        KivoText {
            width: parent.width
            text: "Your office phone, anywhere."
            color: "white"
            wrapMode: Text.WordWrap
            // Vazirmatn's own line height is far taller than Inter's.
            lineHeight: panel.persian ? 0.8 : 0.98
            font.family: KivoTheme.headingFamily
            font.pixelSize: KivoTheme.scaled(panel.geometry.headlineSize)
            font.weight: Font.Bold
            font.letterSpacing: panel.persian ? 0 : -0.01 * panel.geometry.headlineSize
            Accessible.role: Accessible.Heading
        }
        KivoText {
            width: parent.width
            text: "Calls, voicemail and your team, on all your Kivo numbers."
            color: Qt.rgba(1, 1, 1, 0.74)
            wrapMode: Text.WordWrap
            lineHeight: panel.persian ? 0.9 : 1.1
            font.family: KivoTheme.bodyFamily
            font.pixelSize: (panel.wide ? 18 : 15) * KivoTheme.textScale
        }
    }
}
