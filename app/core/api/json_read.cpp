/*
 * Turns the members of parsed JSON objects into typed values and throws FormatError, through fail,
 * when they do not fit. The readers that take a key fetch its value through present, directly or
 * by way of another reader, so null and a missing key look alike to them. Their required, fallback
 * and optional forms differ in what they do with that absence. Numbers take one of two paths:
 * asInteger refuses fractions and magnitudes beyond 2^53, while clampedNumber cuts both down. No
 * state is kept between calls.
 */
#include "json_read.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kivo::api {

FormatError::FormatError(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

namespace json {

void fail(QLatin1StringView key, const char* problem)
{
    // Both arguments go in with one arg call, so a key that itself contains "%2" is not filled in
    // again.
    throw FormatError(QStringLiteral("Malformed server data: \"%1\" %2")
                          .arg(key, QString::fromLatin1(problem)));
}

QJsonValue present(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    // Null becomes Undefined here, which is why the readers below test isUndefined alone.
    return v.isNull() ? QJsonValue(QJsonValue::Undefined) : v;
}

namespace {

QString asText(const QJsonValue& v, QLatin1StringView key)
{
    if (!v.isString())
        fail(key, "is not text");
    return v.toString();
}

// The strict path: 3.0 gives 3, while 3.5 and "3" fail the read.
qint64 asWhole(const QJsonValue& v, QLatin1StringView key)
{
    auto i = asInteger(v);
    if (!i)
        fail(key, "is not a whole number");
    return *i;
}

// The lenient path: 3.9 gives 3 and -2.7 gives -2; a value that is no number still fails.
qint64 asTruncated(const QJsonValue& v, QLatin1StringView key)
{
    const std::optional<qint64> n = clampedNumber(v);
    if (!n)
        fail(key, "is not a number");
    return *n;
}

} // namespace

std::optional<qint64> clampedNumber(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = std::trunc(v.toDouble());
    if (std::isnan(d))
        return std::nullopt;
    // Compared as doubles before any cast: a cast of a double beyond the integer's range is undefined.
    if (d >= double(largestNumber))
        return largestNumber;
    if (d <= -double(largestNumber))
        return -largestNumber;
    // Both bounds have been handled, so the magnitude is below 2^53 and the cast is exact.
    return qint64(d);
}

std::chrono::seconds duration(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        return std::chrono::seconds(0);
    // Truncation comes first, then the clamp: 90.9 gives 90 and -5 gives 0. A present value of
    // another type fails and does not become zero.
    return std::chrono::seconds(std::clamp(asTruncated(v, key), qint64(0), longestDuration));
}

int count(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        return 0;
    // The fraction is tested before the clamp, so 2.5 fails, while -3 gives 0 and 5000000 gives
    // 1000000. A NaN is unequal to itself and fails here too, so clampedNumber below has a value
    // to dereference.
    if (!v.isDouble() || std::trunc(v.toDouble()) != v.toDouble())
        fail(key, "is not a whole number");
    // The upper bound fits an int, so the narrowing loses nothing.
    return int(std::clamp(*clampedNumber(v), qint64(0), largestCount));
}

std::optional<qint64> asInteger(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // Beyond 2^53 a double no longer tells neighbouring whole numbers apart, so such a value is
    // refused and not rounded in silence. 2^53 itself is accepted.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9007199254740992.0)
        return std::nullopt;
    return v.toInteger(qint64(d));
}

QString text(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        fail(key, "is missing");
    return asText(v, key);
}

QString text(const QJsonObject& o, QLatin1StringView key, const QString& fallback)
{
    const QJsonValue v = present(o, key);
    return v.isUndefined() ? fallback : asText(v, key);
}

std::optional<QString> maybeText(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        return std::nullopt;
    return asText(v, key);
}

qint64 integer(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        fail(key, "is missing");
    return asWhole(v, key);
}

qint64 integer(const QJsonObject& o, QLatin1StringView key, qint64 fallback)
{
    const QJsonValue v = present(o, key);
    return v.isUndefined() ? fallback : asWhole(v, key);
}

std::optional<qint64> maybeInteger(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        return std::nullopt;
    return asWhole(v, key);
}

qint64 truncated(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        fail(key, "is missing");
    return asTruncated(v, key);
}

qint64 truncated(const QJsonObject& o, QLatin1StringView key, qint64 fallback)
{
    const QJsonValue v = present(o, key);
    return v.isUndefined() ? fallback : asTruncated(v, key);
}

std::optional<qint64> maybeTruncated(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        return std::nullopt;
    return asTruncated(v, key);
}

bool boolean(const QJsonObject& o, QLatin1StringView key, bool fallback)
{
    // The fallback stands in for absence only; a present "true" in quotes fails inside
    // maybeBoolean.
    return maybeBoolean(o, key).value_or(fallback);
}

std::optional<bool> maybeBoolean(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isBool())
        fail(key, "is not a boolean");
    return v.toBool();
}

QJsonObject object(const QJsonObject& o, QLatin1StringView key)
{
    // A value of the wrong type already fails inside maybeObject, so an empty result here means
    // the key is absent.
    auto v = maybeObject(o, key);
    if (!v)
        fail(key, "is missing");
    return *v;
}

std::optional<QJsonObject> maybeObject(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        return std::nullopt;
    if (!v.isObject())
        fail(key, "is not an object");
    return v.toObject();
}

QJsonArray array(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        fail(key, "is missing");
    if (!v.isArray())
        fail(key, "is not a list");
    return v.toArray();
}

QJsonArray array(const QJsonObject& o, QLatin1StringView key, const QJsonArray& fallback)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        return fallback;
    if (!v.isArray())
        fail(key, "is not a list");
    return v.toArray();
}

QList<QJsonObject> objects(const QJsonObject& o, QLatin1StringView key, bool required)
{
    // With required false, an absent key reads as an empty list, but a present value that is no
    // list fails either way.
    const QJsonArray a = required ? array(o, key) : array(o, key, {});
    QList<QJsonObject> out;
    out.reserve(a.size());
    for (const QJsonValue& item : a) {
        // One bad item fails the whole list; objectsOnly is the reader that skips such items.
        if (!item.isObject())
            fail(key, "holds an item that is not an object");
        out.append(item.toObject());
    }
    return out;
}

QList<QJsonObject> objectsOnly(const QJsonObject& o, QLatin1StringView key)
{
    QList<QJsonObject> out;
    // The leniency is for items only: a present value that is not a list still throws.
    for (const QJsonValue& item : array(o, key, {})) {
        if (item.isObject())
            out.append(item.toObject());
    }
    return out;
}

QStringList texts(const QJsonObject& o, QLatin1StringView key)
{
    QStringList out;
    for (const QJsonValue& item : array(o, key, {})) {
        if (!item.isString())
            fail(key, "holds an item that is not text");
        out.append(item.toString());
    }
    return out;
}

QString textForm(const QJsonValue& v, QLatin1StringView what, const QString& missing)
{
    switch (v.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return missing;
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Whole numbers are tried first, so they print as plain digits without a fraction or an
        // exponent: 5.0 gives "5". Others, such as 2.5, take the shortest form that reads back as
        // the same double.
        if (auto i = asInteger(v))
            return QString::number(*i);
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        // Lists and objects end here. As fail never returns, no return has to follow the switch.
        fail(what, "is neither text nor a number");
    }
}

QString requiredTextForm(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = present(o, key);
    if (v.isUndefined())
        fail(key, "is missing");
    // Absence was refused above, so the empty text passed for a missing value is never the result.
    return textForm(v, key, {});
}

QDateTime localTime(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch);
}

} // namespace json
} // namespace kivo::api
