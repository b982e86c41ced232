/*
 * Writes calls and replies as a marker byte followed by QDataStream values, and reads them back in
 * the same order. The allowed types are checked on both sides. No stream version is set, so both
 * ends need the same default.
 */
#include "method_codec.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <QVariantMap>

namespace kivo::channel {
namespace {

constexpr quint8 kMagic = 0x4b; // 'K'

// Numbers are allowed here but not as a bare argument; nested maps and raw bytes are not allowed
// inside a map.
bool isMapEntry(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QStringList:
        return true;
    default:
        return false;
    }
}

// Null comes in two forms, an invalid QVariant and a nullptr value; the encoders write both as an
// invalid one.
bool isNull(const QVariant& v)
{
    return !v.isValid() || v.typeId() == QMetaType::Nullptr;
}

} // namespace

bool isValidArgument(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap m = v.toMap();
        // One unsupported entry rejects the whole map; an empty map passes.
        return std::all_of(m.cbegin(), m.cend(), [](const QVariant& e) { return isMapEntry(e); });
    }
    case QMetaType::QByteArray:
        return true;
    default:
        // Whatever a reply may hold is also an argument. A bare 5 fails here, while a map {"n": 5}
        // passes above.
        return isValidReply(v);
    }
}

bool isValidReply(const QVariant& v)
{
    if (isNull(v))
        return true;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QStringList:
        return true;
    default:
        return false;
    }
}

QByteArray encodeCall(const QString& method, const QVariant& argument)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << kMagic << method;
    s << (isValidArgument(argument) && !isNull(argument) ? argument : QVariant());
    return out;
}

std::optional<MethodCall> decodeCall(const QByteArray& bytes)
{
    QDataStream s(bytes);
    quint8 magic = 0;
    MethodCall call;
    s >> magic >> call.method >> call.argument;
    // Truncated input shows only in the stream's status, so it is checked after the reads and
    // before a field is used.
    if (s.status() != QDataStream::Ok || magic != kMagic)
        return std::nullopt;
    // A wrong argument type costs the argument, not the call: the method still arrives, with null.
    if (!isValidArgument(call.argument))
        call.argument = QVariant();
    return call;
}

QByteArray encodeReply(const QVariant& reply)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << kMagic << (isValidReply(reply) && !isNull(reply) ? reply : QVariant());
    return out;
}

QVariant decodeReply(const QByteArray& bytes)
{
    QDataStream s(bytes);
    quint8 magic = 0;
    QVariant v;
    s >> magic >> v;
    if (s.status() != QDataStream::Ok || magic != kMagic || !isValidReply(v))
        return {};
    return v;
}

} // namespace kivo::channel
