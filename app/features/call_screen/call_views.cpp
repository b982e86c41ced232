/*
 * Builds the views of the ringing call, the other calls and the conference room from one
 * CallScene; each builder gives nothing without a current call. The actions hold copies of the ids
 * and of the CallOps functions, so they can outlive the scene, but they keep acting on the calls
 * known when they were built, and a changed call list needs new views. A missing operation is
 * either checked when the action runs, which then does nothing, or, for swap and merge, leaves the
 * action empty so that it is not offered.
 */
#include "call_views.h"

#include "call_screen_text.h"
#include "core/l10n/app_language.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"

namespace kivo::call_screen {

using sip::CallInfo;
using sip::CallPhase;

namespace {

// Red marks the answers that end the call in front, green those that keep it.
const QColor red(0xFF, 0x3B, 0x30);
const QColor green(0x34, 0xC7, 0x59);

std::optional<QString> nameOf(const CallScene& s, const CallInfo& c)
{
    if (!s.callerName)
        return std::nullopt;
    auto n = s.callerName(c);
    // An empty name becomes none, so callers need only test whether there is a value.
    if (n && n->isEmpty())
        return std::nullopt;
    return n;
}

} // namespace

std::optional<QString> colleagueName(const QList<api::Colleague>& people, const QString& extension)
{
    // Without this check an empty extension would match the first colleague who has none.
    if (extension.isEmpty())
        return std::nullopt;
    for (const api::Colleague& c : people)
        if (c.extension == extension)
            return c.displayName;
    return std::nullopt;
}

std::optional<WaitingCall> waitingCallOf(const CallScene& s, const CallOps& ops)
{
    if (!s.current)
        return std::nullopt;
    const CallInfo* waiting = nullptr;
    // Despite its name this is the first other call that is not ringing in, so it may also be one
    // still being dialled.
    const CallInfo* held = nullptr;
    for (const CallInfo& c : s.others) {
        if (c.isIncomingRinging()) {
            if (!waiting)
                waiting = &c;
        } else if (!held) {
            held = &c;
        }
    }
    if (!waiting)
        return std::nullopt;

    WaitingCall w;
    w.id = waiting->id();
    w.number = waiting->remoteNumber();
    const std::optional<QString> caller = nameOf(s, *waiting);
    // The untranslated name is kept for the comparison with the number below, since translation
    // could change the text. A caller known only as 1001 with number 1001 gets no second 1001 in
    // the subtitle.
    const QString rawName = caller.value_or(waiting->displayName());
    w.name = caller ? *caller : l10n::tr(waiting->displayName());
    QStringList parts{l10n::tr(QStringLiteral("Incoming call"))};
    if (rawName.compare(w.number, Qt::CaseInsensitive) != 0 && !w.number.isEmpty())
        parts << ltrRun(l10n::localDigits(w.number));
    if (s.lineLabel)
        if (auto label = s.lineLabel(*waiting); label && !label->isEmpty())
            parts << ltrRun(l10n::localDigits(*label));
    w.subtitle = l10n::joinParts(parts);

    const QString wid = w.id;
    const QString cid = s.current->id();
    auto hangup = ops.hangup;
    auto answer = ops.answer;
    auto answerEnding = ops.answerEnding;
    w.answers << WaitingAnswer{QStringLiteral("Decline"), QStringLiteral("close"),
                               [hangup, wid] { if (hangup) hangup(wid); }, std::nullopt};
    // With no third call the front call can be ended or kept. "Hold & Answer" passes only the
    // waiting call's id, so any holding is left to the answer operation.
    if (!held) {
        w.answers << WaitingAnswer{QStringLiteral("End & Answer"), QStringLiteral("call-end"),
                                   [answerEnding, wid, cid] { if (answerEnding) answerEnding(wid, cid); }, red};
        w.answers << WaitingAnswer{QStringLiteral("Hold & Answer"), QStringLiteral("phone-paused"),
                                   [answer, wid] { if (answer) answer(wid); }, green};
    } else {
        // With another call already there, each way to answer ends one of the two. For front call
        // A, other call B and ringing call C, the first runs answerEnding(C, B) and the second
        // answerEnding(C, A).
        const QString hid = held->id();
        w.answers << WaitingAnswer{QStringLiteral("End Held & Answer"), QStringLiteral("phone-paused"),
                                   [answerEnding, wid, hid] { if (answerEnding) answerEnding(wid, hid); }, green};
        w.answers << WaitingAnswer{QStringLiteral("End Current & Answer"), QStringLiteral("call-end"),
                                   [answerEnding, wid, cid] { if (answerEnding) answerEnding(wid, cid); }, red};
    }
    return w;
}

QList<OtherCall> heldCallsOf(const CallScene& s, const CallOps& ops)
{
    QList<OtherCall> out;
    if (!s.current)
        return out;
    const CallInfo current = *s.current;
    for (const CallInfo& c : s.others) {
        // Calls ringing in belong to waitingCallOf, which offers the ways to answer them.
        if (c.isIncomingRinging())
            continue;
        OtherCall o;
        o.id = c.id();
        if (auto caller = nameOf(s, c))
            o.name = l10n::tr(*caller);
        else
            o.name = l10n::tr(c.remoteName() && !c.remoteName()->isEmpty() ? *c.remoteName() : c.remoteNumber());
        // Held is tested before the phase, because a held call can be in the active phase as well
        // and would otherwise read "On the line".
        if (c.held())
            o.status = l10n::tr(QStringLiteral("On hold"));
        else if (c.phase() == CallPhase::active)
            o.status = l10n::tr(QStringLiteral("On the line"));
        else
            o.status = l10n::tr(QStringLiteral("Calling…"));
        const QString id = c.id();
        auto hangup = ops.hangup;
        o.end = [hangup, id] { if (hangup) hangup(id); };
        const bool active = c.phase() == CallPhase::active;
        // The swap operation takes no id, so this entry only decides whether swapping is offered.
        if (c.held() && active && ops.swap) {
            auto swap = ops.swap;
            o.swap = [swap] { swap(); };
        }
        // Merging needs both calls active and both with a SIP call id. The action carries its own
        // copy of the front call as it was at build time.
        if (active && current.phase() == CallPhase::active && c.sipCallId() && current.sipCallId() && ops.merge) {
            auto merge = ops.merge;
            o.merge = [merge, current] { merge(current); };
        }
        out << o;
    }
    return out;
}

QString personName(const api::RoomParticipant& p, const QList<api::Colleague>& people)
{
    // The directory's name wins over the name the room reports, and the number is used only when
    // both are missing.
    if (auto colleague = colleagueName(people, p.extension))
        return l10n::tr(*colleague);
    if (!p.name.isEmpty())
        return l10n::tr(p.name);
    if (!p.number.isEmpty())
        return l10n::localDigits(p.number);
    return l10n::tr(QStringLiteral("No caller ID"));
}

QString roomName(const QString& ownName, const QStringList& names)
{
    if (!ownName.isEmpty())
        return l10n::tr(ownName);
    if (names.isEmpty())
        return l10n::tr(QStringLiteral("Conference"));
    // In Persian the line reads right to left whatever the names are written in: each name
    // keeps its own direction inside (a Latin name or a number would otherwise carry its
    // neighbours along), and "+N" is one left-to-right run whose sign stays before the number.
    const bool persian = l10n::currentLanguage == l10n::AppLanguage::fa;
    auto name = [persian](const QString& n) { return persian ? QChar(0x2068) + n + QChar(0x2069) : n; };
    // The right-to-left mark sets the direction of the whole line: text inside isolates is skipped
    // when the base direction is taken from the first strong character, so the names alone could
    // not set it.
    const QString start = persian ? QString(QChar(0x200F)) : QString();
    if (names.size() <= 2) {
        QStringList shown;
        for (const QString& n : names)
            shown << name(n);
        return start + shown.join(QStringLiteral(" & "));
    }
    // Five names show the first two and "+3"; at least three are certain here, so both indexes
    // exist.
    return start + name(names[0]) + l10n::tr(QStringLiteral(", ")) + name(names[1]) + u' '
        + ltrRun(u'+' + l10n::localDigits(QString::number(names.size() - 2)));
}

std::optional<RoomView> roomOf(const CallScene& s, const CallOps& ops)
{
    if (!s.current || !s.current->sipCallId())
        return std::nullopt;
    const QString callId = *s.current->sipCallId();
    const api::Room* room = nullptr;
    // Rooms are matched by SIP call id, not by the call's own id, and the first room that lists it
    // wins.
    for (const api::Room& r : s.rooms)
        if (r.callIds.contains(callId)) {
            room = &r;
            break;
        }
    if (!room)
        return std::nullopt;

    RoomView v;
    v.id = room->id;
    QStringList names;
    for (const api::RoomParticipant& p : room->others()) {
        // The values follow the member order of RoomPerson. Swapping two of its bool members would
        // still compile but mix up the flags.
        RoomPerson person{p.id, personName(p, s.people), p.number, p.muted, p.talking, p.host, false, {}};
        // Someone shown by number 1001 in Persian has localised digits in name, while faceName
        // keeps 1001.
        person.faceName = !p.number.isEmpty() && person.name == l10n::localDigits(p.number) ? p.number : person.name;
        names << person.name;
        v.people << person;
    }
    v.name = roomName(room->name, names);
    v.host = room->host;
    v.recording = room->recording;
    v.canRecord = room->canRecord;
    v.mustRecord = room->mustRecord;
    const QString id = room->id;
    // These five actions are set even when their operation is missing, so a view cannot tell from
    // an empty function that one is unavailable, as it can with swap and merge.
    v.add = [f = ops.roomAdd, id](const QString& number) { if (f) f(id, number); };
    v.mute = [f = ops.roomMute, id](const QString& person, bool muted) { if (f) f(id, person, muted); };
    v.remove = [f = ops.roomRemove, id](const QString& person) { if (f) f(id, person); };
    v.record = [f = ops.roomRecord, id](bool on) { if (f) f(id, on); };
    v.end = [f = ops.roomEnd, id] { if (f) f(id); };
    return v;
}

} // namespace kivo::call_screen
