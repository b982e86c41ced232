// Localisation operations: translation with the digit rules, the Jalali calendar and the
// time and duration formatters, for scripted checks.
#include "kivoctl.h"

#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/jalali.h"
#include "core/l10n/translation.h"

#include <QDateTime>
#include <QJsonObject>
#include <chrono>

using namespace kivo::l10n;

namespace {

// Applies --lang (en, fa) and --digits (all, prose, dates, latin); false after reporting a bad value.
bool applyLocale(kivoctl::Invocation& ctl)
{
    // With neither option given, the run uses en and all, so an operation's output does not depend
    // on a setting left from elsewhere.
    const auto language = languageFromCode(ctl.option(QStringLiteral("lang"), QStringLiteral("en")));
    if (!language) {
        ctl.fail(QStringLiteral("--lang must be en or fa"));
        return false;
    }
    const auto digits = digitsModeFromName(ctl.option(QStringLiteral("digits"), QStringLiteral("all")));
    if (!digits) {
        ctl.fail(QStringLiteral("--digits must be all, prose, dates or latin"));
        return false;
    }
    // The globals are written only after both values have parsed, so a bad --digits cannot leave a
    // new language paired with the old digit mode. Operations that localise must call this before
    // they format, since calls such as formatClock(*t) pass neither setting.
    currentLanguage = *language;
    currentDigits = *digits;
    return true;
}

// Unquoted words are joined with one space each, so the arguments Missed and call give "Missed
// call". No arguments give an empty string, which the operations pass on as their text.
QString textArgument(const kivoctl::Invocation& ctl) { return ctl.args.join(u' '); }

// Empty or unreadable input gives nullopt, which also covers a missing argument, as args.value(0)
// is then an empty string.
std::optional<QDateTime> parseTime(const QString& iso)
{
    const QDateTime t = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!t.isValid())
        return std::nullopt;
    // Converted so that the time of day and the calendar day are those of this machine: 12:00
    // marked Z becomes 15:30 where the zone is UTC+03:30. A time without an offset is already read
    // as local.
    return t.toLocalTime();
}

// Falls back to the clock only when --now is absent. A --now that does not parse gives nullopt, so
// the caller reports it instead of quietly using the present time.
std::optional<QDateTime> nowOption(kivoctl::Invocation& ctl)
{
    if (!ctl.hasOption(QStringLiteral("now")))
        return QDateTime::currentDateTime();
    return parseTime(ctl.option(QStringLiteral("now")));
}

// Takes exactly one argument; "1 30" as two arguments is refused, as is text that is not a number.
std::optional<std::chrono::milliseconds> secondsArgument(const kivoctl::Invocation& ctl)
{
    bool ok = false;
    const double seconds = ctl.args.value(0).toDouble(&ok);
    if (!ok || ctl.args.size() != 1)
        return std::nullopt;
    // The cast drops what is left below a millisecond: 1.5 gives 1500 ms, and 0.9999 gives 999 ms,
    // not 1000.
    return std::chrono::milliseconds(qint64(seconds * 1000.0));
}

} // namespace

KIVOCTL_OPERATION(tr, "tr", "TEXT [--lang en|fa] [--digits all|prose|dates|latin]: the text as the interface shows it")
{
    if (!applyLocale(ctl))
        return;
    const QString text = textArgument(ctl);
    ctl.done(QJsonObject{{"text", tr(text)}, {"translated", translate(text, currentLanguage)}});
}

KIVOCTL_OPERATION(localize_digits, "localize-digits", "TEXT [--lang] [--digits]: only the digit rules")
{
    if (!applyLocale(ctl))
        return;
    ctl.done(QJsonObject{{"text", localDigits(textArgument(ctl))}});
}

KIVOCTL_OPERATION(to_latin_digits, "to-latin-digits", "TEXT: Persian and Arabic-Indic digits made ASCII")
{
    ctl.done(QJsonObject{{"text", toLatinDigits(textArgument(ctl))}});
}

KIVOCTL_OPERATION(to_persian_digits, "to-persian-digits", "TEXT: every ASCII digit made Persian")
{
    ctl.done(QJsonObject{{"text", toPersianDigits(textArgument(ctl))}});
}

KIVOCTL_OPERATION(jalali, "jalali", "YYYY-MM-DD: the Jalali day, month and year")
{
    const QDate date = QDate::fromString(ctl.args.value(0), Qt::ISODate);
    // QDate can hold years before 1, so validity alone would let them through to toJalali.
    if (!date.isValid() || date.year() < 1)
        return ctl.fail(QStringLiteral("Give a Gregorian date of the Common Era as YYYY-MM-DD"));
    const JalaliDate j = toJalali(date);
    ctl.done(QJsonObject{{"day", j.day}, {"month", j.month}, {"year", j.year}, {"monthName", jalaliMonthName(j.month)}});
}

KIVOCTL_OPERATION(format_duration, "format-duration", "SECONDS [--lang] [--digits]: clock form, digits localised")
{
    if (!applyLocale(ctl))
        return;
    const auto d = secondsArgument(ctl);
    if (!d)
        return ctl.fail(QStringLiteral("Give the duration in seconds"));
    ctl.done(QJsonObject{{"text", formatDuration(*d)}});
}

KIVOCTL_OPERATION(format_duration_words, "format-duration-words", "SECONDS [--lang] [--digits]: the duration in words")
{
    if (!applyLocale(ctl))
        return;
    const auto d = secondsArgument(ctl);
    if (!d)
        return ctl.fail(QStringLiteral("Give the duration in seconds"));
    // Both fields come from the same duration, so a script can compare the English words with the
    // localised ones in one run.
    ctl.done(QJsonObject{{"english", durationWords(*d)}, {"text", formatDurationWords(*d)}});
}

KIVOCTL_OPERATION(format_clock, "format-clock", "ISO [--lang] [--digits]: the local time of day")
{
    if (!applyLocale(ctl))
        return;
    const auto t = parseTime(ctl.args.value(0));
    if (!t)
        return ctl.fail(QStringLiteral("Give the time as an ISO 8601 date-time"));
    ctl.done(QJsonObject{{"text", formatClock(*t)}});
}

// A time relative to "now", in English and as shown: formatWhen and dayHeading.
void printRelative(kivoctl::Invocation& ctl, QString (*format)(const QDateTime&, const QDateTime&))
{
    if (!applyLocale(ctl))
        return;
    const auto t = parseTime(ctl.args.value(0));
    const auto now = nowOption(ctl);
    if (!t || !now)
        return ctl.fail(QStringLiteral("Give the times as ISO 8601 date-times"));
    // The formatter builds the English phrase first and tr then works on the finished phrase. Both
    // times are local by now, so "today" means the same day for each of them.
    const QString english = format(*t, *now);
    ctl.done(QJsonObject{{"english", english}, {"text", tr(english)}});
}

KIVOCTL_OPERATION(format_when, "format-when", "ISO [--now ISO] [--lang] [--digits]: the time relative to today")
{
    printRelative(ctl, &formatWhen);
}

KIVOCTL_OPERATION(day_heading, "day-heading", "ISO [--now ISO] [--lang] [--digits]: the heading of the time's day")
{
    printRelative(ctl, &dayHeading);
}
