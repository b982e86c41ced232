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
    switch (presence) {
    case Presence::available:
        return hooks.tr(QStringLiteral("Available"));
    case Presence::occupied:
        return hooks.tr(QStringLiteral("On a call"));
    case Presence::busy:
        return hooks.tr(QStringLiteral("Busy"));
    case Presence::dnd:
        return hooks.tr(QStringLiteral("Do not disturb"));
    case Presence::ringing:
        return hooks.tr(QStringLiteral("Ringing"));
    case Presence::unknown:
        return {};
    case Presence::offline:
        break;
    }
    if (lastSeenAt < 0)
        return hooks.tr(QStringLiteral("Last seen recently"));
    if (lastSeenAt == 0)
        return hooks.tr(QStringLiteral("Offline"));
    return hooks.tr(QStringLiteral("Last seen")) + QLatin1Char(' ')
        + hooks.tr(hooks.formatWhen(QDateTime::fromSecsSinceEpoch(lastSeenAt).toLocalTime()));
}

} // namespace kivo::widgets
