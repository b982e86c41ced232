/*
 * Decides what one key press means without acting on it: the caller carries out the verdict. The
 * checks run in order, so Escape in a text field is settled before modifiers, and a shown call
 * before the window width.
 */
#include "type_to_dial.h"

#include "core/l10n/digits.h"

namespace kivo::shell {

QString dialCharacter(const QString& text)
{
    if (text.size() != 1)
        return {};
    const QString latin = l10n::toLatinDigits(text);
    const QChar c = latin.front();
    if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'*' || c == u'#')
        return latin;
    return {};
}

DialKeyResult typeToDial(const DialKey& key)
{
    if (!key.press)
        return {};
    if (key.escape && key.textFocused)
        return {key.canPopRoute ? DialKeyVerdict::pass : DialKeyVerdict::blur, {}};
    if (key.commandHeld)
        return {};
    const QString c = dialCharacter(key.text);
    // With a text field focused the character belongs to that field, so the event passes on.
    if (c.isEmpty() || key.textFocused)
        return {};
    if (key.callShown) {
        // A call's keypad has no "+", and a call not yet (or no longer) up takes no tones.
        if (!key.callActive || c == u"+")
            return {};
        return {DialKeyVerdict::tone, c};
    }
    if (key.windowWidth >= dialPadBesideFrom)
        return {DialKeyVerdict::dial, c};
    return {DialKeyVerdict::showKeypadAndDial, c};
}

} // namespace kivo::shell
