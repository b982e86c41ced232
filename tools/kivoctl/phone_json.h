/*
 * Turns status, calls and call statistics into JSON values through free functions that share no
 * state. The status and the call list come out as complete objects tagged with "event", while a
 * single call and the statistics carry no tag. Optional values that are absent are written as null
 * and keep their key, so a reader finds the same keys each time.
 */
#pragma once
// How `kivoctl phone` writes the engine's values as JSON.
#include "core/sip/call_info.h"
#include "core/sip/sip_status.h"

#include <QJsonArray>
#include <QJsonObject>

namespace kivoctl::phone {

// A default QJsonValue is null, so a missing text stays distinct from an empty one, which is
// written as "".
inline QJsonValue optionalText(const std::optional<QString>& s) { return s ? QJsonValue(*s) : QJsonValue(); }

inline QString statusName(kivo::sip::TransportStatus s)
{
    using kivo::sip::TransportStatus;
    // Any value other than connected or connecting reads as disconnected.
    return s == TransportStatus::connected ? QStringLiteral("connected")
        : s == TransportStatus::connecting ? QStringLiteral("connecting")
                                           : QStringLiteral("disconnected");
}

inline QString statusName(kivo::sip::RegistrationStatus s)
{
    using kivo::sip::RegistrationStatus;
    switch (s) {
    case RegistrationStatus::registering: return QStringLiteral("registering");
    case RegistrationStatus::registered: return QStringLiteral("registered");
    case RegistrationStatus::failed: return QStringLiteral("failed");
    // Leaves the switch for the return below, which also catches values outside the enum. With no
    // default label, compilers can warn when a new status is not handled.
    case RegistrationStatus::unregistered: break;
    }
    return QStringLiteral("unregistered");
}

inline QJsonObject statusJson(const kivo::sip::SipStatus& s)
{
    QJsonObject lines;
    for (auto it = s.lines.cbegin(); it != s.lines.cend(); ++it)
        lines.insert(QString::number(it.key()), statusName(it.value()));
    return {{"event", "status"}, {"transport", statusName(s.transport)}, {"registration", statusName(s.registration)},
        {"error", optionalText(s.error)}, {"lines", lines}};
}

inline QJsonObject callJson(const kivo::sip::CallInfo& c)
{
    QJsonObject o{{"id", c.id()}, {"sipCallId", optionalText(c.sipCallId())}, {"lineId", c.lineId()},
        {"ourNumber", optionalText(c.ourNumber())}, {"continued", c.continued()},
        {"direction", kivo::sip::directionName(c.direction())}, {"remoteNumber", c.remoteNumber()},
        {"remoteName", optionalText(c.remoteName())}, {"phase", kivo::sip::phaseName(c.phase())}, {"muted", c.muted()},
        {"held", c.held()}, {"earlyMedia", c.earlyMedia()},
        {"answeredAt", c.answeredAt() ? QJsonValue(c.answeredAt()->toString(Qt::ISODateWithMs)) : QJsonValue()},
        {"endReason", optionalText(c.endReason())}};
    // The reference stays valid through both branches. The else writes an explicit null, so
    // "transfer" is present for every call.
    if (const auto& t = c.transfer())
        o.insert("transfer", QJsonObject{{"target", t->target}, {"status", kivo::sip::transferStatusName(t->status)},
                                 {"at", t->at.toString(Qt::ISODateWithMs)}});
    else
        o.insert("transfer", QJsonValue());
    return o;
}

// Carries the whole list passed in, not a change to it; with no calls, "calls" is an empty array.
inline QJsonObject callsJson(const QList<kivo::sip::CallInfo>& calls)
{
    QJsonArray list;
    for (const auto& c : calls)
        list.append(callJson(c));
    return {{"event", "calls"}, {"calls", list}};
}

// Keeps a measured 0, written as 0, apart from a value not available, written as null.
inline QJsonValue number(const std::optional<double>& v) { return v ? QJsonValue(*v) : QJsonValue(); }

inline QJsonObject statsJson(const kivo::sip::CallStats& s)
{
    // The two packet counts are written directly, so unlike the other figures they do not pass
    // through number() and its null case.
    return {{"remoteLevel", number(s.remoteLevel)}, {"localLevel", number(s.localLevel)},
        {"roundTripMs", number(s.roundTripMs)}, {"jitterMs", number(s.jitterMs)},
        {"packetsLost", s.packetsLost}, {"packetsReceived", s.packetsReceived}, {"fractionLost", number(s.fractionLost)}};
}

} // namespace kivoctl::phone
