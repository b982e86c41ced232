#include "presence_text.h"

namespace kivo::widgets {

namespace {
TextHooks& hooksStorage()
{
    static TextHooks h {
        [](const QString& s) { return s; },
        [](const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm")); },
    };
    return h;
}
} // namespace

const TextHooks& textHooks() { return hooksStorage(); }
void setTextHooks(TextHooks hooks) { hooksStorage() = std::move(hooks); }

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
