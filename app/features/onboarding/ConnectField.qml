import QtQuick
import Kivo.Theme
import Kivo.L10n

// One labelled field of the connect form on a glass or plain panel. It shows `value` and
// reports what the user types with `edited`; Enter reports `accepted`.
Column {
    id: field
    property string label
    property string hint
    property string value
    property bool leftToRight: false  // addresses and codes read left to right in any language
    property bool urlKeyboard: false
    property bool capitals: false     // asked of the keyboard; what is typed is kept as typed
    property bool plainWords: false   // no automatic capitals or corrections
    property bool secret: false
    property real letterSpacing: 0
    property Item trailing: null
    // Off while a sign-in runs; the trailing control (the eye) keeps working.
    property bool editable: true
    readonly property alias input: input
    // Laid out right to left: a Persian interface, unless the field reads left to right.
    readonly property bool mirroredHere: !leftToRight && L10n.rightToLeft
    signal edited(string text)
    signal accepted()
    spacing: 7

    KivoText {
        // At the interface's start edge, even over a field that reads left to right (the text
        // view places by its alignment alone, not by the mirroring around it).
        width: field.width
        horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
        text: field.label
        color: KivoTheme.onSurfaceVariant
        font.family: KivoTheme.bodyFamily
        font.pixelSize: 13 * KivoTheme.textScale
        font.weight: Font.DemiBold
    }

    Item {
        width: field.width
        height: 48
        ConnectFace {
            anchors.fill: parent
            radius: 14
            opacity: field.editable ? 1 : 0.6
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            color: "transparent"
            border.width: input.activeFocus ? 1.5 : 0
            border.color: KivoTheme.primary
        }

        // A bare TextInput rather than a TextField: Qt 6.4 gives a screen reader no name for a
        // TextField that hides its text, and the password field must say what it is.
        TextInput {
            id: input
            // A left-to-right field's hint is an example of what to type, so it keeps its Latin
            // digits: a code typed in Persian digits would not be the server's code.
            readonly property string placeholderText: { L10n.language; return field.leftToRight ? field.hint : L10n.tr(field.hint) }
            anchors.fill: parent
            LayoutMirroring.enabled: field.mirroredHere
            leftPadding: 14 + (field.mirroredHere ? trailingSlot.width : 0)
            rightPadding: 14 + (field.mirroredHere ? 0 : trailingSlot.width)
            clip: true
            verticalAlignment: TextInput.AlignVCenter
            // Set rather than natural, so that a Persian form starts even Latin text at the right.
            horizontalAlignment: TextInput.AlignLeft
            text: field.value
            color: KivoTheme.onSurface
            selectByMouse: true
            selectionColor: Qt.rgba(KivoTheme.primary.r, KivoTheme.primary.g, KivoTheme.primary.b, 0.45)
            selectedTextColor: KivoTheme.onSurface
            font.family: field.leftToRight ? KivoTheme.latinFamily : KivoTheme.bodyFamily
            font.pixelSize: 16 * KivoTheme.textScale
            font.letterSpacing: field.letterSpacing
            echoMode: field.secret ? TextInput.Password : TextInput.Normal
            inputMethodHints: (field.urlKeyboard ? Qt.ImhUrlCharactersOnly : 0)
                | (field.capitals ? Qt.ImhPreferUppercase : 0)
                | (field.plainWords || field.urlKeyboard ? Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText : 0)
                | (field.secret ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : 0)
            enabled: field.editable
            // Tab moves on to the next field (a bare TextInput stays out of the chain otherwise).
            activeFocusOnTab: true
            opacity: field.editable ? 1 : 0.6
            onTextEdited: field.edited(text)
            onAccepted: field.accepted()
            Accessible.role: Accessible.EditableText
            Accessible.name: { L10n.language; return L10n.tr(field.label) }
            Accessible.description: placeholderText

            HoverHandler { cursorShape: Qt.IBeamCursor }
            Text {
                x: input.leftPadding
                width: input.width - input.leftPadding - input.rightPadding
                height: input.height
                LayoutMirroring.enabled: field.mirroredHere
                visible: input.text === "" && input.preeditText === ""
                text: input.placeholderText
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font: input.font
                color: Qt.rgba(KivoTheme.onSurfaceVariant.r, KivoTheme.onSurfaceVariant.g,
                               KivoTheme.onSurfaceVariant.b, 0.6)
                Accessible.ignored: true
            }
        }

        Item {
            id: trailingSlot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: field.trailing ? field.trailing.width : 0
            height: parent.height
            Component.onCompleted: if (field.trailing) field.trailing.parent = trailingSlot
        }
    }
}
