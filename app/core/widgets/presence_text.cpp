/*
 * Builds the presence line from the table's word or, for someone offline, from the time last seen,
 * with translation and time format passed in as hooks.
 */
#include "presence_text.h"

#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"

namespace kivo::widgets {

TextHooks textHooks()
{
    return { [](const QString& s) { return l10n::tr(s); },
        [](const QDateTime& t) { return l10n::formatWhen(t); } };
}

QString presenceText(Presence presence, qint64 lastSeenAt, const TextHooks& hooks)
{
    if (presence != Presence::offline) {
        const QString word = presenceWord(presence);
        // An empty word is not sent to the translation.
        return word.isEmpty() ? QString() : hooks.tr(word);
    }
    if (lastSeenAt < 0)
        return hooks.tr(QStringLiteral("Last seen recently"));
    if (lastSeenAt == 0)
        return hooks.tr(presenceWord(presence));
    // The seconds become local time before formatting: 3600 is 01:00 UTC on 1 January 1970.
    return hooks.tr(QStringLiteral("Last seen")) + QLatin1Char(' ')
        + hooks.tr(hooks.formatWhen(QDateTime::fromSecsSinceEpoch(lastSeenAt).toLocalTime()));
}

} // namespace kivo::widgets
