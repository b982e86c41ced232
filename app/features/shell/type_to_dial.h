#pragma once
// Type-to-dial: a dial character typed anywhere in the signed-in window, while no text field
// has the keyboard focus and no call is shown, goes to the dial pad; during a call that is up,
// a digit, "*" or "#" goes to the call's keypad as a tone instead (the dial pad lies hidden
// under the call and must not collect it). The same handler lets Escape take the focus out of
// a text field that sits directly in a section.
#include <QString>
#include <QtGlobal>

namespace kivo::shell {

// One key event as the handler sees it, with what it needs to know of the window.
struct DialKey {
    // A key press that is not an auto-repeat.
    bool press = false;
    bool escape = false;
    // Ctrl, Alt or Meta held down (Shift does not count: it makes "#", "*" and "+").
    bool commandHeld = false;
    QString text;
    // The focused item is an editable text, or lies inside one.
    bool textFocused = false;
    // The focused text sits in a dialog, a sheet or a pushed page that Escape can close.
    bool canPopRoute = false;
    // There is a current call, in any phase.
    bool callShown = false;
    // The current call is up (talking, or on hold): not ringing, connecting or ended.
    bool callActive = false;
    qreal windowWidth = 0;
};

enum class DialKeyVerdict {
    pass,             // not handled: the event goes on as usual
    blur,             // handled: the text field loses the focus
    dial,             // handled: the character goes to the dial pad
    showKeypadAndDial, // handled: the Keypad section first, the character after the next frame
    tone               // handled: the character goes to the call's keypad, which sends it
};

struct DialKeyResult {
    DialKeyVerdict verdict = DialKeyVerdict::pass;
    QString character; // Latin, for the dial and tone verdicts
    bool operator==(const DialKeyResult&) const = default;
};

// The wide layout, whose side pane always holds the dial pad, starts at this window width.
inline constexpr qreal dialPadBesideFrom = 900;

// The dial character a typed text stands for: one of 0-9 + * #, with the Persian and
// Arabic-Indic digits of a Persian keyboard layout folded to Latin; empty for anything else.
QString dialCharacter(const QString& text);

DialKeyResult typeToDial(const DialKey& key);

} // namespace kivo::shell
