import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n
import Kivo.Inbox

// The text field at the bottom of the chat screen with its send button: it grows to six lines,
// sends with Enter (Shift+Enter breaks the line, an input method keeps its Enter) and shows the
// button only while there is text.
Item {
    id: composer
    required property ChatScreenModel chat
    property alias text: field.text
    readonly property alias field: field
    readonly property bool hasText: chat.canSend(field.text) || (chat.sending && field.text.trim() !== "")
    signal sendAsked()

    implicitHeight: Math.max(44, fieldBox.height) + 16

    // Where the typed text stands in the window, or null when there is none or it is not laid
    // out: a sent message's flight starts there.
    function textBox() {
        if (field.text === "" || field.width <= 0 || field.contentWidth <= 0 || field.contentHeight <= 0)
            return null
        const right = field.effectiveHorizontalAlignment === TextEdit.AlignRight
        const p = field.mapToItem(null, right ? field.width - field.contentWidth : 0, 0)
        return Qt.rect(p.x, p.y, field.contentWidth, Math.min(field.contentHeight, flick.height))
    }

    function insertAtCursor(character) {
        field.forceActiveFocus();
        const at = field.selectionEnd;
        field.insert(at, character);
        field.cursorPosition = at + character.length;
    }

    Rectangle {
        id: fieldBox
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16 + (composer.hasText ? 52 : 0)
        anchors.verticalCenter: parent.verticalCenter
        height: Math.max(44, Math.min(field.lineHeightPx * 6, field.contentHeight) + 20)
        radius: 22
        color: Qt.alpha(KivoTheme.surface, 0.72)
        border.width: 0.8
        border.color: Qt.alpha(KivoTheme.outline, 0.55)
        Behavior on anchors.rightMargin { NumberAnimation { duration: 420; easing.type: Easing.OutBack } }

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            contentHeight: field.contentHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            function ensureVisible(r) {
                if (contentY >= r.y) contentY = r.y;
                else if (contentY + height <= r.y + r.height) contentY = r.y + r.height - height;
            }

            TextEdit {
                id: field
                objectName: "chatComposerField"
                readonly property real lineHeightPx: fontMetrics.height
                width: flick.width
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font: KivoTheme.bodyLarge.font
                color: KivoTheme.onSurface
                selectionColor: KivoTheme.highlight
                cursorDelegate: Rectangle { width: 2; color: composer.chat.sms ? "#34C759" : KivoTheme.primary }
                Accessible.role: Accessible.EditableText
                onActiveFocusChanged: if (activeFocus) composer.chat.composerFocused()
                Accessible.name: placeholder.text
                onCursorRectangleChanged: flick.ensureVisible(cursorRectangle)
                onTextChanged: {
                    const limited = composer.chat.limitText(text);
                    if (limited !== text) {
                        const at = Math.min(cursorPosition, limited.length);
                        text = limited;
                        cursorPosition = at;
                    }
                }
                Keys.onPressed: event => {
                    const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter;
                    if (composer.chat.enterSends(enter, (event.modifiers & Qt.ShiftModifier) !== 0,
                                                 field.preeditText !== "")) {
                        event.accepted = true;
                        composer.sendAsked();
                    }
                }
                FontMetrics { id: fontMetrics; font: field.font }

                Text {
                    id: placeholder
                    visible: field.text === "" && field.preeditText === ""
                    text: { L10n.language; return L10n.tr(composer.chat.sms ? "Text Message" : "Message") }
                    textFormat: Text.PlainText
                    font: field.font
                    color: KivoTheme.onSurfaceVariant
                    width: parent.width
                    horizontalAlignment: L10n.rightToLeft ? Text.AlignRight : Text.AlignLeft
                    elide: Text.ElideRight
                }
            }
        }
    }

    AbstractButton {
        id: sendButton
        objectName: "chatSendButton"
        width: 44
        height: 44
        anchors.verticalCenter: fieldBox.verticalCenter
        x: L10n.rightToLeft ? 16 : composer.width - 16 - width
        enabled: composer.chat.canSend(field.text)
        opacity: composer.hasText ? 1 : 0
        scale: composer.hasText ? 1 : 0.5
        visible: opacity > 0.01
        focusPolicy: Qt.NoFocus
        Behavior on opacity { NumberAnimation { duration: 420; easing.type: Easing.OutBack } }
        Behavior on scale { NumberAnimation { duration: 420; easing.type: Easing.OutBack } }
        Accessible.name: ToolTip.text
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: { L10n.language; return L10n.tr("Send") }
        background: Rectangle {
            radius: 22
            color: Qt.alpha(KivoTheme.surface, 0.72)
            border.width: 0.8
            border.color: Qt.alpha(KivoTheme.outline, 0.55)
        }
        contentItem: Item {
            KivoIcon {
                anchors.centerIn: parent
                name: "arrow-up"
                size: 24
                color: KivoTheme.onSurface
                opacity: sendButton.enabled ? 1 : 0.4
            }
        }
        onClicked: composer.sendAsked()
    }
}
