#include "call_info.h"

namespace kivo::sip {

CallInfo CallInfo::copyWith(const Changes& c) const
{
    Fields f = m;
    if (c.answeredAt)
        f.answeredAt = c.answeredAt;
    if (c.earlyMedia)
        f.earlyMedia = *c.earlyMedia;
    if (c.endReason)
        f.endReason = c.endReason;
    if (c.held)
        f.held = *c.held;
    if (c.muted)
        f.muted = *c.muted;
    if (c.phase)
        f.phase = *c.phase;
    if (c.remoteName)
        f.remoteName = c.remoteName;
    if (c.remoteNumber)
        f.remoteNumber = *c.remoteNumber;
    if (c.transfer)
        f.transfer = c.transfer;
    return CallInfo(std::move(f));
}

QString CallInfo::displayName() const
{
    return m.remoteName && !m.remoteName->isEmpty() ? *m.remoteName : m.remoteNumber;
}

bool CallInfo::operator==(const CallInfo& o) const
{
    const Fields& a = m;
    const Fields& b = o.m;
    return a.id == b.id && a.sipCallId == b.sipCallId && a.lineId == b.lineId && a.ourNumber == b.ourNumber
        && a.continued == b.continued && a.direction == b.direction && a.remoteNumber == b.remoteNumber
        && a.remoteName == b.remoteName && a.phase == b.phase && a.muted == b.muted && a.held == b.held
        && a.earlyMedia == b.earlyMedia && a.answeredAt == b.answeredAt && a.endReason == b.endReason
        && a.transfer == b.transfer;
}

QString blockName(NewCallBlock b)
{
    return b == NewCallBlock::connecting ? QStringLiteral("connecting") : QStringLiteral("twoCalls");
}

QString phaseName(CallPhase p)
{
    switch (p) {
    case CallPhase::dialing: return QStringLiteral("dialing");
    case CallPhase::ringing: return QStringLiteral("ringing");
    case CallPhase::connecting: return QStringLiteral("connecting");
    case CallPhase::active: return QStringLiteral("active");
    case CallPhase::ended: break;
    }
    return QStringLiteral("ended");
}

QString directionName(CallDirection d)
{
    return d == CallDirection::incoming ? QStringLiteral("incoming") : QStringLiteral("outgoing");
}

QString transferStatusName(TransferStatus s)
{
    switch (s) {
    case TransferStatus::sending: return QStringLiteral("sending");
    case TransferStatus::done: return QStringLiteral("done");
    case TransferStatus::failed: break;
    }
    return QStringLiteral("failed");
}

} // namespace kivo::sip
