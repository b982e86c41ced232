import QtQuick
import Kivo.Widgets
import Kivo.Theme

// The toast's capsule: its mark and message over glass (a LiquidPanel) or over a plain
// stadium. The toast view animates it; laid out at rest it is the toast as it settles.
Item {
    id: capsule
    property bool glass: false
    property string kind: "done"
    property string message            // already translated
    property real strength: 1          // the glass's strength, the plain capsule's opacity
    property real contentOpacity: 1
    property real contentWidth: width  // the content keeps this width while the capsule morphs
    property real markProgress: 1
    property real maxTextWidth: 336

    readonly property real textWidth: Math.min(label.implicitWidth, maxTextWidth)
    readonly property real naturalWidth: textWidth + 64
    readonly property real naturalHeight: Math.max(label.height + 22, 46)
    readonly property color markColor: kind === "error" ? "#ff3b30" : kind === "warning" ? "#ff9f0a" : "#34c759"

    implicitWidth: naturalWidth
    implicitHeight: naturalHeight

    Loader {
        anchors.fill: parent
        sourceComponent: capsule.glass ? glassFace : plainFace
    }
    Component {
        id: glassFace
        LiquidPanel {
            radius: height / 2
            shadow: true
            amount: 0.55
            blur: 16
            strength: capsule.strength
        }
    }
    Component {
        id: plainFace
        PlainSurface {
            radius: height / 2
            fill: KivoTheme.surfaceContainerHigh
            outline: Qt.rgba(KivoTheme.outlineVariant.r, KivoTheme.outlineVariant.g, KivoTheme.outlineVariant.b,
                             0.6 * KivoTheme.outlineVariant.a)
            opacity: capsule.strength
        }
    }

    Item {
        anchors.fill: parent
        clip: true
        opacity: capsule.contentOpacity * (capsule.glass ? capsule.strength : 1)

        Row {
            id: row
            width: capsule.contentWidth
            height: parent.height
            x: (parent.width - width) / 2
            leftPadding: 14
            rightPadding: 18
            spacing: 10
            LayoutMirroring.enabled: capsule.LayoutMirroring.enabled
            LayoutMirroring.childrenInherit: true

            Item {
                width: 22
                height: 22
                anchors.verticalCenter: parent.verticalCenter
                ToastMark {
                    anchors.fill: parent
                    visible: capsule.kind !== "busy"
                    progress: capsule.markProgress
                    color: capsule.markColor
                    check: capsule.kind === "done"
                }
                ActivitySpinner {
                    anchors.centerIn: parent
                    visible: capsule.kind === "busy"
                    radius: 9.24
                    color: KivoTheme.onSurface
                }
            }

            Text {
                id: label
                objectName: "message"
                width: capsule.textWidth
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: -capsule.textRaise
                text: capsule.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font: KivoTheme.type(600, KivoTheme.onSurface, KivoTheme.bodyMedium.size, 1.25).font
                lineHeightMode: Text.FixedHeight
                lineHeight: 1.25 * font.pixelSize
                color: KivoTheme.onSurface
                horizontalAlignment: Text.AlignLeft
                Accessible.ignored: true
            }
        }
    }

    ToastMotion { id: rules }
    readonly property real textRaise: rules.textRaise(message, KivoTheme.bodyMedium.size)
}
