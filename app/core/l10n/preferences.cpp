/*
 * Sets up each small preference as a Preference with a starting value and a set of rules: the JSON
 * key, a reader that yields nothing for a value it refuses, a writer, and for some a mirror that
 * passes the value on to a global setting. Enum values are stored as their name(), and the
 * matching lookup turns that text back into the enum. Two classes add behaviour of their own: one
 * runs a callback before a pick, the other stamps the current time. savedCallStyle reads two of
 * the same keys straight from the file, without these objects.
 */
#include "preferences.h"

#include <QDateTime>
#include <QDir>
#include <cmath>

namespace kivo::l10n {
namespace {

// A value that is not a string is refused before fromName sees it, so the number 1 gives nothing
// rather than a lookup of empty text.
template <typename E>
std::function<std::optional<E>(const QJsonValue&)> byName(std::optional<E> (*fromName)(const QString&))
{
    return [fromName](const QJsonValue& v) -> std::optional<E> {
        return v.isString() ? fromName(v.toString()) : std::nullopt;
    };
}

template <typename E>
std::function<QJsonValue(const E&)> nameOf()
{
    return [](const E& e) { return QJsonValue(name(e)); };
}

Preference<bool>::Rules boolRules(const char* key, bool defaultValue, std::function<void(const bool&)> mirror = {})
{
    // onlyBool gets the opposite of the default: holidayIcons, on by default, passes false, and
    // keypadLatin, off by default, passes true.
    return {QString::fromLatin1(key), onlyBool(!defaultValue), encodeBool, std::move(mirror)};
}

std::optional<qint64> integer(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Fractions are refused: 1.5 fails because its floor is 1. Up to 2^53 a double holds each
    // whole number exactly; beyond that neighbours merge, so larger magnitudes are refused too,
    // which also keeps the cast to qint64 in range.
    if (std::floor(d) != d || std::abs(d) > 9007199254740992.0)
        return std::nullopt;
    return qint64(d);
}

} // namespace

// These spellings are the stored form of callLook, so changing one makes choices already saved
// unreadable. A value outside the enum falls past the switch to a null string.
QString name(CallLook look)
{
    switch (look) {
    case CallLook::kivo: return QStringLiteral("kivo");
    case CallLook::ursaMajor: return QStringLiteral("ursaMajor");
    case CallLook::aurora: return QStringLiteral("aurora");
    case CallLook::gradient: return QStringLiteral("gradient");
    case CallLook::black: return QStringLiteral("black");
    }
    return {};
}

QString label(CallLook look)
{
    switch (look) {
    case CallLook::kivo: return QStringLiteral("Kivo");
    case CallLook::ursaMajor: return QStringLiteral("Ursa Major");
    case CallLook::aurora: return QStringLiteral("Aurora");
    case CallLook::gradient: return QStringLiteral("Gradient");
    case CallLook::black: return QStringLiteral("Black");
    }
    return {};
}

std::optional<CallLook> callLookFromName(const QString& n)
{
    // Compares against name() itself, so reading and writing share one spelling. A new look must
    // also join this list, or it is written but not read back. The match is exact: "ursaMajor" is
    // found on the second step, while the label "Ursa Major" gives nothing.
    for (CallLook l : {CallLook::kivo, CallLook::ursaMajor, CallLook::aurora, CallLook::gradient, CallLook::black})
        if (name(l) == n)
            return l;
    return std::nullopt;
}

QString name(AnswerWith answer) { return answer == AnswerWith::slider ? QStringLiteral("slider") : QStringLiteral("buttons"); }

QString label(AnswerWith answer)
{
    return answer == AnswerWith::slider ? QStringLiteral("Slide to answer") : QStringLiteral("Buttons");
}

std::optional<AnswerWith> answerWithFromName(const QString& n)
{
    if (n == QLatin1String("buttons"))
        return AnswerWith::buttons;
    if (n == QLatin1String("slider"))
        return AnswerWith::slider;
    return std::nullopt;
}

qint64 systemClockMs() { return QDateTime::currentMSecsSinceEpoch(); }

DigitsPreference::DigitsPreference(PreferenceStore& store, QObject* parent)
    : Preference(store, currentDigits,
          {QStringLiteral("digits"), byName<DigitsMode>(digitsModeFromName), nameOf<DigitsMode>(),
              [](const DigitsMode& m) { setCurrentDigits(m); }},
          parent)
{
}

KeypadLatinPreference::KeypadLatinPreference(PreferenceStore& store, QObject* parent)
    : Preference(store, currentKeypadLatin,
          boolRules("keypadLatin", false, [](const bool& v) { setCurrentKeypadLatin(v); }), parent)
{
}

HolidayIconsPreference::HolidayIconsPreference(PreferenceStore& store, QObject* parent)
    : Preference(store, true, boolRules("holidayIcons", true), parent)
{
}

AppIconPreference::AppIconPreference(PreferenceStore& store, std::function<void()> onPick, QObject* parent)
    : Preference(store, QStringLiteral("default"),
          {QStringLiteral("appIcon"),
              [](const QJsonValue& v) -> std::optional<QString> {
                  // Missing and null are refused before the conversion below could turn them into
                  // empty text; a stored true becomes "true".
                  if (v.isUndefined() || v.isNull())
                      return std::nullopt;
                  // Any stored value is taken as its text.
                  return v.isString() ? v.toString() : v.toVariant().toString();
              },
              [](const QString& id) { return QJsonValue(id); }},
          parent)
    , m_onPick(std::move(onPick))
{
}

void AppIconPreference::set(const QString& iconId)
{
    if (m_onPick)
        m_onPick();
    Preference::set(iconId);
}

// The base is built before m_clock exists, so the starting time comes from the parameter, which is
// moved only afterwards. The clock must be callable, since an empty std::function throws here.
RecentsSeenPreference::RecentsSeenPreference(PreferenceStore& store, MsClock clock, QObject* parent)
    : Preference(store, clock(), {QStringLiteral("recentsSeenAt"), integer, [](const qint64& ms) { return QJsonValue(ms); }},
          parent)
    , m_clock(std::move(clock))
{
}

// Always returns a value. The argument of value_or is evaluated first, so the clock runs even when
// the stored time is good.
std::optional<qint64> RecentsSeenPreference::loadedValue(const OrderedJsonObject& file)
{
    // Not an integer: the time of loading.
    return integer(file.value(QStringLiteral("recentsSeenAt"))).value_or(m_clock());
}

void RecentsSeenPreference::markSeen()
{
    if (!m_loaded)
        m_setBeforeLoad = true;
    // One reading of the clock serves both state and file, so the two agree. Two marks in the same
    // millisecond skip replace but still write.
    const qint64 now = m_clock();
    if (now != state())
        replace(now);
    m_store.write(OrderedJsonObject{{QStringLiteral("recentsSeenAt"), QJsonValue(now)}});
}

AnswerWithPreference::AnswerWithPreference(PreferenceStore& store, QObject* parent)
    : Preference(store, AnswerWith::buttons,
          {QStringLiteral("answerWith"), byName<AnswerWith>(answerWithFromName), nameOf<AnswerWith>()}, parent)
{
}

CallLookPreference::CallLookPreference(PreferenceStore& store, QObject* parent)
    : Preference(store, CallLook::kivo, {QStringLiteral("callLook"), byName<CallLook>(callLookFromName), nameOf<CallLook>()},
          parent)
{
}

LiquidGlassPreference::LiquidGlassPreference(PreferenceStore& store, bool byDefault, QObject* parent)
    : Preference(store, byDefault,
          {QStringLiteral("liquidGlass"),
              [](const QJsonValue& v) { return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt; }, encodeBool},
          parent)
{
}

GroupRepeatedCallsPreference::GroupRepeatedCallsPreference(PreferenceStore& store, QObject* parent)
    : Preference(store, true, boolRules("groupRepeatedCalls", true), parent)
{
}

ContactsOnPhonePreference::ContactsOnPhonePreference(PreferenceStore& store, QObject* parent)
    : Preference(store, false, boolRules("contactsOnPhone", false), parent)
{
}

CallStyle savedCallStyle(const QString& folder)
{
    // An empty folder must not reach QDir, which would take it as the working directory and name a
    // language.json there.
    const OrderedJsonObject file
        = PreferenceStore::readFile(folder.isEmpty() ? QString() : QDir(folder).filePath(languageFileName));
    CallStyle style;
    if (file.value(QStringLiteral("answerWith")).toString() == QLatin1String("slider"))
        style.answerWith = AnswerWith::slider;
    // A missing or unknown look ends as kivo. This fallback and the defaults of CallStyle repeat
    // the starting values of the two preference classes, so they must change together.
    style.look = callLookFromName(file.value(QStringLiteral("callLook")).toString()).value_or(CallLook::kivo);
    return style;
}

} // namespace kivo::l10n
