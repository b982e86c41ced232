/*
 * Describes the user's own status for the settings views and sends a new one to the server. Texts,
 * colours and choices come from one table, looked up by status code. The end of a status is a time
 * in epoch seconds, which is turned into a text for display or into minutes left when the user
 * switches status. A chosen length passes through minutesToSend inside applyStatus, which settles
 * special values before the request. A successful reply invalidates the status provider, and that
 * is how the change comes back to its readers.
 */
#include "own_status.h"

#include "core/data/data_providers.h"
#include "core/data/own_status_timing.h"
#include "core/l10n/app_language.h"
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/jalali.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "core/state/clock.h"
#include "core/widgets/presence.h"
#include "settings_log.h"

#include <QLocale>
#include <QPointer>
#include <algorithm>

namespace kivo::settings {

const QList<StatusRow>& statusTable()
{
    // Each status wears the colour colleagues see it in.
    auto colour = [](const char* code) { return widgets::presenceColor(widgets::statusPresence(QLatin1String(code))); };
    // Built on the first call and kept for the program's life, so the references statusRow returns
    // stay valid and the colours are those of that first call. The available row must stay first,
    // since statusRow falls back to it for an unknown code.
    static const QList<StatusRow> rows{
        {QStringLiteral("available"), QStringLiteral("Available"), QStringLiteral("Calls ring and others see you online."),
            colour("available"), QStringLiteral("status-check")},
        {QStringLiteral("busy"), QStringLiteral("Busy"), QStringLiteral("Others see you are busy. Calls still ring."),
            colour("busy"), QStringLiteral("status-clock")},
        {QStringLiteral("dnd"), QStringLiteral("Do not disturb"), QStringLiteral("Calls go to voicemail and chat is silent."),
            colour("dnd"), QStringLiteral("status-moon")},
        {QStringLiteral("invisible"), QStringLiteral("Appear offline"),
            QStringLiteral("Others see you offline. Calls still reach you."), colour("invisible"), QStringLiteral("status-eye-off")},
    };
    return rows;
}

const StatusRow& statusRow(const QString& code)
{
    const auto& rows = statusTable();
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const StatusRow& r) { return r.code == code; });
    return it == rows.end() ? rows.first() : *it;
}

QString statusLabel(const QString& code) { return statusRow(code).label; }
QColor statusColor(const QString& code) { return statusRow(code).colour; }

QList<StatusChoice> statusChoices()
{
    QList<StatusChoice> out;
    for (const StatusRow& r : statusTable())
        out.append({r.code, r.label, r.colour});
    return out;
}

namespace {

// Gives the day and month without a year, in the Jalali calendar for Persian. The digits are still
// Latin here; statusEnds localises them.
QString dateText(const QDate& date)
{
    if (l10n::currentLanguage == l10n::AppLanguage::fa) {
        const l10n::JalaliDate j = l10n::toJalali(date);
        return QString::number(j.day) + u' ' + l10n::jalaliMonthName(j.month);
    }
    return QLocale(QLocale::English).toString(date, QStringLiteral("d MMM"));
}

} // namespace

std::optional<QString> statusEnds(const api::OwnStatus& status, const QDateTime& now)
{
    // An until of zero or less means no end, as in remainingMinutes and statusChips. The available
    // status shows none even if the field is set.
    if (status.status == QLatin1String("available") || status.until <= 0)
        return std::nullopt;
    const QDateTime end = QDateTime::fromSecsSinceEpoch(status.until).toLocalTime();
    const QString clock = l10n::formatClock(end);
    // Calendar days in local time decide, not hours: at 23:30 an end at 00:15 is only 45 minutes
    // off but reads as tomorrow.
    const qint64 days = now.toLocalTime().date().daysTo(end.date());
    if (days == 0)
        return clock;
    if (days == 1)
        return l10n::tr(QStringLiteral("tomorrow")) + u' ' + clock;
    return l10n::localDigits(dateText(end.date())) + u' ' + clock;
}

QString statusLine(const api::OwnStatus& status, const QDateTime& now)
{
    if (const auto ends = statusEnds(status, now))
        return l10n::tr(QStringLiteral("Until")) + u' ' + *ends;
    return l10n::tr(statusRow(status.status).description);
}

int remainingMinutes(const api::OwnStatus& status, const QDateTime& now)
{
    if (status.until <= 0)
        return 0;
    const qint64 seconds = now.secsTo(QDateTime::fromSecsSinceEpoch(status.until));
    // Rounds up to whole minutes, so 61 seconds become 2. An end already passed gives 0 here and
    // is raised to 1 below, because 0 would mean no end.
    const qint64 minutes = seconds <= 0 ? 0 : (seconds + 59) / 60;
    return int(std::clamp<qint64>(minutes, 1, 1048576));
}

int toggleMinutes(const QString& code, const api::OwnStatus& current, const QDateTime& now)
{
    // Switching from one status to another carries over the time left on the current one, while
    // available takes no end.
    return code == QLatin1String("available") ? 0 : remainingMinutes(current, now);
}

QList<StatusChip> statusChips(const api::OwnStatus& current)
{
    if (current.status == QLatin1String("available"))
        return {};
    QList<StatusChip> chips;
    // A time-limited status cannot go on without an end, so this choice is left out for it;
    // minutesToSend keeps the same rule.
    if (!data::timeLimited(current.status))
        chips.append({QStringLiteral("Until I change it"), 0, current.until <= 0});
    chips.append({QStringLiteral("For 30 minutes"), 30, false});
    chips.append({QStringLiteral("For 1 hour"), 60, false});
    chips.append({QStringLiteral("For 4 hours"), 240, false});
    // The length until morning depends on when the choice is made, so -1 stands in for it until
    // minutesToSend works out the minutes.
    chips.append({QStringLiteral("Until tomorrow morning"), -1, false});
    return chips;
}

int minutesToSend(const QString& code, int minutes, const QDateTime& now)
{
    if (minutes < 0)
        return data::minutesUntilMorning(now);
    // Zero means no end, which a time-limited status may not have, so it gets an hour; for other
    // statuses the zero is sent as it is.
    if (minutes == 0 && data::timeLimited(code))
        return 60;
    return minutes;
}

// The callback is optional. It gets an empty text on success, and also when there is no client to
// ask, and the error's message when the request fails.
void applyStatus(state::Container& container, const QString& code, int minutes, std::function<void(QString)> done)
{
    const auto client = container.read(session::apiProvider);
    if (!client) {
        if (done)
            done({});
        return;
    }
    const auto clock = container.read(state::clockProvider);
    const int send = minutesToSend(code, minutes, clock->now());
    qCInfo(settingsLog) << "setting the status" << code << "for" << send << "minutes";
    // The reply can come after the container has gone. The refresh is then skipped, but the
    // callback still runs and must not count on the container.
    QPointer<state::Container> c(&container);
    client->setStatus(code, send, [c, done](api::ApiResult<api::Done> r) {
        if (c && r.ok())
            c->invalidate(data::ownStatusProvider);
        if (!r.ok())
            qCWarning(settingsLog) << "the status was not set:" << r.error().message();
        if (done)
            done(r.ok() ? QString() : r.error().message());
    });
}

} // namespace kivo::settings
