#pragma once
// Strict readers for server JSON. A key that a model requires, or a present key of another
// type, fails the whole read with FormatError; a missing key (or one holding null) takes the
// caller's default. FormatError is deliberately not a KivoApiException: it means the server
// answered something this client cannot read, not that the request failed.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>
#include <stdexcept>

namespace kivo::api {

class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// What a user typed cannot be a server's address; the message says why, in words shown as
// they stand.
class AddressError : public FormatError {
public:
    using FormatError::FormatError;
};

namespace json {

// The value of `key`, or an undefined value when the key is missing or null.
QJsonValue present(const QJsonObject& o, QLatin1StringView key);

QString text(const QJsonObject& o, QLatin1StringView key); // required
QString text(const QJsonObject& o, QLatin1StringView key, const QString& fallback);
std::optional<QString> maybeText(const QJsonObject& o, QLatin1StringView key);

// Whole numbers must be JSON integers; a fraction fails the read.
qint64 integer(const QJsonObject& o, QLatin1StringView key); // required
qint64 integer(const QJsonObject& o, QLatin1StringView key, qint64 fallback);
std::optional<qint64> maybeInteger(const QJsonObject& o, QLatin1StringView key);

// The largest magnitude a number from the server keeps (2^53, the largest a JSON number holds
// exactly); larger ones are brought down to it, so no later arithmetic (seconds to
// milliseconds, sums) can overflow.
inline constexpr qint64 largestNumber = qint64(1) << 53;
// A duration in seconds keeps to [0, longestDuration]: a hundred years.
inline constexpr qint64 longestDuration = qint64(100) * 366 * 24 * 3600;
// A count (unread messages, say) keeps to [0, largestCount].
inline constexpr qint64 largestCount = 1'000'000;

// Seconds and milliseconds may carry fractions, which are dropped toward zero; their magnitude
// is brought down to largestNumber.
qint64 truncated(const QJsonObject& o, QLatin1StringView key); // required
qint64 truncated(const QJsonObject& o, QLatin1StringView key, qint64 fallback);
std::optional<qint64> maybeTruncated(const QJsonObject& o, QLatin1StringView key);

// A duration in whole seconds, clamped to [0, longestDuration].
std::chrono::seconds duration(const QJsonObject& o, QLatin1StringView key);
// A count, clamped to [0, largestCount]; a fraction fails the read.
int count(const QJsonObject& o, QLatin1StringView key);
// Any JSON number, its fraction dropped and its magnitude brought down to largestNumber; none
// for a value that is not a number.
std::optional<qint64> clampedNumber(const QJsonValue& v);

bool boolean(const QJsonObject& o, QLatin1StringView key, bool fallback);
std::optional<bool> maybeBoolean(const QJsonObject& o, QLatin1StringView key);

QJsonObject object(const QJsonObject& o, QLatin1StringView key); // required
std::optional<QJsonObject> maybeObject(const QJsonObject& o, QLatin1StringView key);

QJsonArray array(const QJsonObject& o, QLatin1StringView key); // required
QJsonArray array(const QJsonObject& o, QLatin1StringView key, const QJsonArray& fallback);

// Every item must be an object (required list, or an empty list when missing).
QList<QJsonObject> objects(const QJsonObject& o, QLatin1StringView key, bool required);
// Only the items that are objects; other items are skipped.
QList<QJsonObject> objectsOnly(const QJsonObject& o, QLatin1StringView key);
// Every item must be text.
QStringList texts(const QJsonObject& o, QLatin1StringView key);

// The text form of a value: text unchanged, a number in decimal, a boolean as "true"/"false".
// A missing value (undefined or null) gives `missing`. Lists and objects fail the read.
QString textForm(const QJsonValue& v, QLatin1StringView what, const QString& missing);
// The text form of a key that must be present (null counts as missing).
QString requiredTextForm(const QJsonObject& o, QLatin1StringView key);

// A whole number held by a JSON number, or none when the value is not an integral number.
std::optional<qint64> asInteger(const QJsonValue& v);

// Seconds since the Unix epoch as a local date-time.
QDateTime localTime(qint64 secondsSinceEpoch);

[[noreturn]] void fail(QLatin1StringView key, const char* problem);

} // namespace json
} // namespace kivo::api
