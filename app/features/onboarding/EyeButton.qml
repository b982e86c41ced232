import QtQuick
import QtQuick.Controls
import Kivo.Theme
import Kivo.Widgets
import Kivo.L10n

// Shows or hides the password; it stays usable while a sign-in runs.
AbstractButton {
    id: eye
    objectName: "eyeButton"
    property bool shown: false
    signal toggled()
    width: 44
    height: 44
    focusPolicy: Qt.TabFocus
    onClicked: eye.toggled()
    readonly property string tip: { L10n.language; return L10n.tr(eye.shown ? "Hide password" : "Show password") }
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: tip
    Accessible.name: tip
    contentItem: Item {
        SvgArt {
            anchors.centerIn: parent
            width: 20
            height: 20
            color: eye.hovered ? KivoTheme.onSurface : KivoTheme.onSurfaceVariant
            source: "qrc:/qt/qml/Kivo/Onboarding/icons/" + (eye.shown ? "eye-off" : "eye") + ".svg"
        }
    }
    background: null
}
