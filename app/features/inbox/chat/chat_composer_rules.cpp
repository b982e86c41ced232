/*
 * Each rule is a plain function of the key or text it is given, so the field keeps all state
 * itself.
 */
#include "chat_composer_rules.h"

namespace kivo::inbox {

ComposerKeyVerdict composerKey(const ComposerKey& key)
{
    if (!key.down || !key.enter || key.shift || key.composing)
        return ComposerKeyVerdict::pass;
    return ComposerKeyVerdict::send;
}

QString strayCharacter(const StrayKey& key)
{
    if (!key.down || key.composerFocused || key.searchOpen || key.commandHeld || key.text.isEmpty())
        return {};
    const char16_t first = key.text.at(0).unicode();
    // Keys such as Escape, Tab and Backspace can carry a control character as text.
    if (first <= 31 || first == 127)
        return {};
    return key.text;
}

QString limitMessage(const QString& text)
{
    if (text.size() <= maxMessageLength)
        return text;
    qsizetype cut = maxMessageLength;
    // With a pair at positions 3999 and 4000, the cut moves to 3999.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

bool canSend(const QString& text, bool sending)
{
    return !sending && !text.trimmed().isEmpty();
}

} // namespace kivo::inbox
