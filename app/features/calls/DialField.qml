import QtQuick
import Kivo.Calls
import Kivo.L10n
import Kivo.Navigation
import Kivo.Theme

// The number field. An invisible text input does the editing (keys, selection, clipboard,
// input methods) against the shared controller; DialFieldText draws the number in its digit
// groups and Persian digits, with its own cursor and selection.
Item {
    id: field
    required property DialPadModel model
    readonly property var controller: model.controller
    readonly property alias input: input
    property color ink: KivoTheme.onSurface
    property color hintInk: KivoTheme.outline
    height: 64

    // The pointer that went down on the field, for the delete swipe and for selecting.
    property point pressPoint
    property double pressTime: 0
    property int pressPosition: 0

    function takeFocus() {
        input.forceActiveFocus()
        // Gaining focus may select everything; leave the cursor at the end instead.
        collapse.restart()
    }

    Timer {
        id: collapse
        interval: 0
        onTriggered: field.controller.select(field.controller.text.length, field.controller.text.length)
    }
    TextInput {
        id: input
        objectName: "dialInput"
        anchors.fill: parent
        color: "transparent"
        selectionColor: "transparent"
        selectedTextColor: "transparent"
        cursorDelegate: Item {}
        font.pixelSize: KivoTheme.scaled(20)
        clip: true
        selectByMouse: false
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhPreferNumbers
        // The field draws nothing itself (DialFieldText does): it still is the number field.
        Accessible.role: Accessible.EditableText
        Accessible.name: { L10n.language; return L10n.tr("Enter a number") }
        property bool syncing: false
        // Set while the field reports to the controller: its answer is not played back, as
        // the field's selection properties may not have caught up with the cursor yet.
        property bool reporting: false

        function fromController() {
            syncing = true
            if (text !== field.controller.text)
                text = field.controller.text
            select(field.controller.selectionStart, field.controller.selectionEnd)
            syncing = false
        }
        function toController() {
            if (syncing)
                return
            reporting = true
            // While the edit is reported the selection properties still hold the old
            // selection; the cursor is already where the edit left it.
            field.controller.edit(text, cursorPosition, cursorPosition)
            reporting = false
            if (text !== field.controller.text)
                fromController()
        }
        function reportSelection() {
            if (syncing || text !== field.controller.text)
                return
            reporting = true
            field.controller.select(selectionStart, selectionEnd)
            reporting = false
        }
        onTextEdited: toController()
        onSelectionStartChanged: reportSelection()
        onSelectionEndChanged: reportSelection()
        // Set by type-to-dial when Escape lets go of the field; taking the keyboard clears it.
        property bool releasedByEscape: false
        onActiveFocusChanged: {
            field.controller.focused = activeFocus
            if (activeFocus)
                releasedByEscape = false
        }
        Component.onCompleted: {
            fromController()
            // A pad made hidden (under the call page that a ringing call brings) leaves the
            // keyboard to what is shown.
            if (field.visible)
                field.takeFocus()
        }

        Keys.onUpPressed: field.model.older()
        Keys.onDownPressed: field.model.newer()
        Keys.onReturnPressed: field.model.callAction()
        Keys.onEnterPressed: field.model.callAction()
    }
    Connections {
        target: field.controller
        function onTextChanged() { if (!input.reporting) input.fromController() }
        function onSelectionChanged() { if (!input.reporting) input.fromController() }
    }
    Connections {
        target: field.model
        function onFocusWanted() { field.takeFocus() }
    }
    // The field takes the keyboard when shown; when focus later lands on a container that holds
    // the pad (the screen that shows it, as it comes in), it passes on to the field again. Focus
    // that the field itself let go of (Escape) stays let go, so typed keys reach type-to-dial.
    function holds(item) {
        for (let p = field; p; p = p.parent) {
            if (p === item)
                return true
        }
        return false
    }
    Connections {
        target: field.Window.window
        ignoreUnknownSignals: true
        function onActiveFocusItemChanged() { reclaim.restart() }
    }
    // Once the turn is over: focus that leaves a view as it is torn down (the window changing
    // layout) passes by a container of the pad, and a grab in the middle of that teardown left
    // the window's focus on the field as it was destroyed with the view.
    Timer {
        id: reclaim
        interval: 0
        onTriggered: {
            const item = field.Window.window ? field.Window.window.activeFocusItem : null
            if (item && item !== input && !input.releasedByEscape && field.visible && field.holds(item))
                input.forceActiveFocus()
        }
    }
    Connections {
        target: Navigation
        function onDialerFocusRequested() { field.takeFocus() }
    }

    DialFieldText {
        id: runs
        objectName: "dialText"
        anchors.fill: parent
        text: field.controller.text
        persian: L10n.keypadPersian
        digitFamily: L10n.digitFontFamily
        font.family: KivoTheme.bodyFamily
        // The size at the desktop's text size, shrunk as far as the number needs to fit.
        font.pixelSize: KivoTheme.textScale * fittedSize(field.width / KivoTheme.textScale)
        font.weight: Font.Normal
        font.letterSpacing: 0.5
        color: field.ink
        selectionColor: Qt.rgba(0.204, 0.78, 0.349, 0.3)
        selectionStart: field.controller.selectionStart
        selectionEnd: field.controller.selectionEnd
        // Not over the centred hint of an empty field.
        cursorVisible: input.activeFocus && blink.shown && field.controller.text !== ""
    }
    // Blinks while the application's carets do (for a while after input), else stays lit.
    Timer {
        id: blink
        property bool shown: true
        interval: 530
        repeat: true
        running: input.activeFocus && Qt.styleHints.cursorFlashTime > 0
        onTriggered: shown = !shown
        onRunningChanged: shown = true
    }
    Connections {
        target: field.controller
        function onSelectionChanged() { blink.shown = true; if (blink.running) blink.restart() }
    }
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: field.controller.text === ""
        text: { L10n.language; return L10n.tr("Enter a number") }
        color: field.hintInk
        font.family: KivoTheme.titleMedium.font.family
        font.pixelSize: KivoTheme.scaled(KivoTheme.titleMedium.size)
        font.weight: Font.Normal
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.IBeamCursor
        onPressed: (mouse) => {
            field.pressPoint = Qt.point(mouse.x, mouse.y)
            field.pressTime = Date.now()
            input.forceActiveFocus()
            field.pressPosition = runs.positionAt(mouse.x)
            field.controller.select(field.pressPosition, field.pressPosition)
        }
        onPositionChanged: (mouse) => field.controller.select(field.pressPosition, runs.positionAt(mouse.x))
        onReleased: (mouse) => {
            const dx = mouse.x - field.pressPoint.x
            const dy = mouse.y - field.pressPoint.y
            if (Date.now() - field.pressTime < 450 && dx < -40 && Math.abs(dy) < 30)
                field.model.swipeDelete()
        }
        onDoubleClicked: field.controller.select(0, field.controller.text.length)
    }
}
