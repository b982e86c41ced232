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
#include <optional>
#include <stdexcept>

namespace kivo::api {

class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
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

// Seconds and milliseconds may carry fractions, which are dropped toward zero.
qint64 truncated(const QJsonObject& o, QLatin1StringView key); // required
qint64 truncated(const QJsonObject& o, QLatin1StringView key, qint64 fallback);
std::optional<qint64> maybeTruncated(const QJsonObject& o, QLatin1StringView key);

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
