/*
 * Offers the localization functions and the current language settings to QML, converting arguments
 * and results where the types differ. It keeps no settings itself: getters read the shared globals
 * and DigitFont at each call, and the two connections in the constructor pass on their change
 * signals so that bindings can read again.
 */
#include "l10n_singleton.h"

#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/jalali.h"
#include "core/l10n/translation.h"
#include "digit_font.h"

#include <chrono>

namespace kivo::l10n {
namespace {

std::chrono::milliseconds fromSeconds(double seconds)
{
    // The cast drops what is left below a millisecond, toward zero: 65.25 gives 65250 and 1.9996
    // gives 1999.
    return std::chrono::milliseconds(qint64(seconds * 1000.0));
}

} // namespace

L10nSingleton::L10nSingleton(QObject* parent)
    : QObject(parent)
{
    connect(LocaleNotifier::instance(), &LocaleNotifier::changed, this, &L10nSingleton::localeChanged);
    connect(DigitFont::instance(), &DigitFont::changed, this, &L10nSingleton::digitFontFamilyChanged);
}

QString L10nSingleton::digitFontFamily() const { return DigitFont::instance()->family(); }
// Changes the shared family, so it reaches each text item that has not set its own.
void L10nSingleton::setDigitFontFamily(const QString& family) { DigitFont::instance()->setFamily(family); }

QString L10nSingleton::language() const { return code(currentLanguage); }
bool L10nSingleton::rightToLeft() const { return direction(currentLanguage) == Qt::RightToLeft; }
QString L10nSingleton::digits() const { return name(currentDigits); }
bool L10nSingleton::keypadPersian() const { return l10n::keypadPersian(); }
QString L10nSingleton::partsSeparator() const { return l10n::partsSeparator; }

// The l10n:: prefix is needed here and below: without it the name would find the member itself,
// not the free function.
QString L10nSingleton::tr(const QString& english) const { return l10n::tr(english); }
QString L10nSingleton::joinParts(const QStringList& parts) const { return l10n::joinParts(parts); }
QString L10nSingleton::localDigits(const QString& text) const { return l10n::localDigits(text); }
QString L10nSingleton::toPersianDigits(const QString& text) const { return l10n::toPersianDigits(text); }
QString L10nSingleton::toLatinDigits(const QString& text) const { return l10n::toLatinDigits(text); }
QString L10nSingleton::formatWhen(const QDateTime& time) const { return l10n::formatWhen(time); }
QString L10nSingleton::formatDuration(double seconds) const { return l10n::formatDuration(fromSeconds(seconds)); }
QString L10nSingleton::formatDurationWords(double seconds) const
{
    return l10n::formatDurationWords(fromSeconds(seconds));
}
QString L10nSingleton::formatClock(const QDateTime& time) const { return l10n::formatClock(time); }
QString L10nSingleton::dayHeading(const QDateTime& time) const { return l10n::dayHeading(time); }

QVariantMap L10nSingleton::jalali(const QDateTime& time) const
{
    // The calendar day is taken in local time. At an offset of +3:30, 23:00 UTC is already 02:30
    // of the next day, and that later day is returned.
    const JalaliDate j = toJalali(time.toLocalTime());
    return {{QStringLiteral("day"), j.day}, {QStringLiteral("month"), j.month}, {QStringLiteral("year"), j.year},
        {QStringLiteral("monthName"), jalaliMonthName(j.month)}};
}

} // namespace kivo::l10n
