#pragma once
// The wire form of a channel message. Values cross between the host and App only as bytes,
// so neither side can hold on to the other's objects: every value arrives as a fresh copy.
//
// An argument is null, a bool, a string, a list of strings, a map with string keys (whose
// values are null, bools, numbers, strings or lists of strings) or raw bytes. A reply is
// null, a bool, a string or a list of strings.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace kivo::channel {

struct MethodCall {
    QString method;
    QVariant argument; // invalid QVariant stands for null
};

// True when the value may travel as an argument (or, with `reply`, as a reply).
bool isValidArgument(const QVariant& value);
bool isValidReply(const QVariant& value);

// Unsupported argument values are sent as null; unsupported replies become null.
QByteArray encodeCall(const QString& method, const QVariant& argument);
std::optional<MethodCall> decodeCall(const QByteArray& bytes);
QByteArray encodeReply(const QVariant& reply);
QVariant decodeReply(const QByteArray& bytes);

} // namespace kivo::channel
