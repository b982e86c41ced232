// The engine's call state machine: user agent events become CallInfo snapshots.
#include "call_engine.h"

#include "call_text.h"
#include "end_reason.h"
#include "core/state/next_turn.h"


namespace kivo::sip {

using namespace std::chrono_literals;

// The pointer leads into m_infos and is good only until that list changes, so look the call up
// again after anything that may add or remove calls.
CallInfo* CallEngine::info(const QString& id)
{
    for (CallInfo& i : m_infos)
        if (i.id() == id)
            return &i;
    return nullptr;
}

const CallInfo* CallEngine::info(const QString& id) const
{
    return const_cast<CallEngine*>(this)->info(id);
}

// Replaces the snapshot and tells the listeners at once. An id that is no longer listed is
// ignored, so late events need no check of their own.
void CallEngine::update(const QString& id, const CallInfo::Changes& change)
{
    if (CallInfo* i = info(id)) {
        *i = i->copyWith(change);
        emitCalls();
    }
}

QList<CallInfo> CallEngine::currentCalls() const
{
    // Works on a copy: the call to show moves to the front for the listeners, while m_infos keeps
    // the order in which the calls became known.
    QList<CallInfo> out = m_infos;
    if (const auto shown = text::shownCall(out, m_focused); shown && *shown > 0)
        out.move(*shown, 0);
    return out;
}

void CallEngine::emitCalls()
{
    if (!m_disposed)
        Q_EMIT calls(currentCalls());
}

// One ringing incoming call is enough to be busy; otherwise it takes three calls that have not
// ended. Two active calls and one being dialled make 3, so a further caller is refused, while an
// ended call still on display does not count.
bool CallEngine::busy() const
{
    int live = 0;
    for (const CallInfo& i : m_infos) {
        if (i.isEnded())
            continue;
        if (i.isIncomingRinging())
            return true;
        ++live;
    }
    return live >= 3;
}

// Turns one user agent event into a change of the call's snapshot. Everything is keyed by the
// call's id, so a call without one is ignored. CallInitiation has to come first, since it creates
// the snapshot that the later events update.
void CallEngine::onCallState(const std::shared_ptr<Line>& line, AgentCall* call, const CallEvent& event)
{
    if (!call || call->id().isEmpty())
        return;
    const auto why = text::causeText(event.cause);
    say(QStringLiteral("Call %1: %2%3")
            .arg(call->remoteIdentity(), kindName(event.kind), why ? QStringLiteral(" (%1)").arg(*why) : QString()));
    const QString id = call->id();
    switch (event.kind) {
    case CallEventKind::CallInitiation:
        if (call->direction() == CallDirection::incoming && busy()) {
            say(QStringLiteral("Busy: rejecting another call from %1").arg(call->remoteIdentity()));
            // 486 is SIP's "Busy Here". The call gets no snapshot, so listeners never see it and
            // its closing event finds nothing to update.
            call->end(486);
            return;
        }
        initiate(line, call);
        return;
    case CallEventKind::Progress: {
        CallInfo::Changes c;
        c.phase = CallPhase::ringing;
        // 183 is "Session Progress", which can carry sound before the call is answered. Other
        // progress leaves the flag as it was.
        if (event.cause.statusCode == 183)
            c.earlyMedia = true;
        update(id, c);
        return;
    }
    case CallEventKind::Accepted:
        // take() removes the stopwatch whoever sent the answer, so the time is logged at most once
        // per call.
        if (const QElapsedTimer since = m_answering.take(id); since.isValid() && event.originator == Originator::Local) {
            // where an answer's time goes: the caller sees the call active once this went out
            const QString steps = call->answerSteps();
            say(QStringLiteral("Call %1: answer sent %2 ms after answering%3")
                    .arg(call->remoteIdentity())
                    .arg(since.elapsed())
                    .arg(steps.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(steps)));
        }
        update(id, {.phase = CallPhase::connecting});
        return;
    case CallEventKind::Confirmed: {
        const CallInfo* i = info(id);
        if (!i)
            return;
        // An answer time already set wins, then a start remembered by initiate(), then the
        // present. With 90 seconds elapsed on arrival at 12:00:00, the start is 11:58:30, so a
        // call confirmed at 12:00:05 already shows 95 seconds.
        QDateTime at = i->answeredAt().value_or(m_talkingSince.take(id));
        if (!at.isValid())
            at = m_deps.clock->now();
        m_talkingSince.remove(id);
        update(id, {.answeredAt = at, .phase = CallPhase::active});
        startAudioWatch(id);
        // A hold or resume that had to wait can start now that the call is confirmed.
        holdAgain(id);
        return;
    }
    case CallEventKind::Hold:
    case CallEventKind::Unhold:
        // A hold by the far end does not change the flag. When a waiting wish starts here, this
        // result is already out of date, so it is not shown.
        if (event.originator == Originator::Local && !holdAgain(id))
            update(id, {.held = event.kind == CallEventKind::Hold});
        return;
    case CallEventKind::Ended:
    case CallEventKind::Failed:
        m_answering.remove(id);
        ended(call, event);
        return;
    case CallEventKind::Refer:
        // The far end asks us to call someone; the user agent has already decided, and the call
        // it places arrives as any outgoing call.
        if (event.originator == Originator::Remote && event.message)
            say(text::incomingTransferLine(event.message->header("Refer-To"), line->account, event.cause));
        return;
    default:
        return;
    }
}

void CallEngine::initiate(const std::shared_ptr<Line>& line, AgentCall* call)
{
    const QString id = call->id();
    const bool incoming = call->direction() == CallDirection::incoming;
    // A call placed from here takes the focus at once; an incoming one does not.
    if (!incoming)
        m_focused = id;
    m_live.insert(id, LiveCall{call, line});
    const QString identity = call->remoteIdentity();
    std::optional<ContinueRecord> record;
    if (!incoming && m_continues.contains(identity))
        record = m_continues.take(identity);
    if (incoming) {
        // The header tells how long the caller has been talking already. The start is kept aside
        // until the call is confirmed, so a ringing call shows no length.
        if (const auto elapsed = text::kivoElapsed(call->inviteHeader(QStringLiteral("X-Kivo-Elapsed"))))
            m_talkingSince.insert(id, m_deps.clock->now().addSecs(-*elapsed));
    }
    CallInfo::Fields f;
    f.id = id;
    f.sipCallId = call->sipCallId();
    f.lineId = line->account.id;
    if (incoming)
        f.ourNumber = text::kivoLine(call->inviteHeader(QStringLiteral("X-Kivo-Line")));
    f.continued = record.has_value();
    f.direction = call->direction();
    if (record) {
        f.remoteNumber = record->number;
        f.remoteName = record->name;
        // The call's length counts from its start on the other device, but only once it is
        // connected here: a continued call that never connects had no length on this one.
        if (record->startedAt.isValid())
            m_talkingSince.insert(id, record->startedAt);
    } else {
        const QString number = identity.isEmpty() ? QStringLiteral("unknown") : identity;
        // The alias prefix is stripped only from a number dialled here; a caller's number is shown
        // as it came.
        f.remoteNumber = incoming ? number : text::stripAliasPrefix(number);
        f.remoteName = call->remoteDisplayName();
    }
    f.phase = incoming ? CallPhase::ringing : CallPhase::dialing;
    m_infos << CallInfo(std::move(f));

    QObject::connect(call, &AgentCall::identityOffered, this,
        [this, id](const QStringList& asserted) { updateIdentity(id, asserted); });
    QObject::connect(call, &AgentCall::deviceMissing, this, [this, id](const QString& kind) {
        const CallInfo* i = info(id);
        if (!i || i->isEnded())
            return;
        if (kind == QLatin1String("audioinput"))
            Q_EMIT notice(QStringLiteral("No microphone found: the other side can't hear you."));
        else
            Q_EMIT notice(QStringLiteral("No speaker found: you can't hear the other side."));
    });
    QObject::connect(call, &AgentCall::holdFailed, this, [this, id](bool hold) {
        const CallInfo* i = info(id);
        // An ended call needs no correction, and if another hold or resume starts in its place,
        // that one decides the state.
        if (!i || i->isEnded() || !m_live.contains(id) || holdAgain(id))
            return;
        // Goes back to the state before the failed request: a failed hold shows as not held, a
        // failed resume as held.
        update(id, {.held = !hold});
        holdNotice(hold);
    });
    emitCalls();

    // Only the phone system places a room's call: one from anywhere else with the room's name
    // is not answered by itself, and leaves the expectation for the real one.
    if (incoming && call->remoteHost().compare(line->account.domain, Qt::CaseInsensitive) == 0) {
        // The expectation is used up even when its deadline has passed. Without one, take() gives
        // an invalid time and the call just rings.
        const QDateTime deadline = m_expectedRooms.take(identity);
        if (deadline.isValid() && m_deps.clock->now() < deadline) {
            say(QStringLiteral("Joining room %1").arg(identity));
            // Answering waits for a later turn, so the handling of this event is finished first.
            state::deferToNextTurn(this, [this, id] { answer(id); });
        }
    }
}

// Clears what the engine keeps for the call, then leaves an ended snapshot on display for a few
// seconds. The snapshot is looked up after the clearing, so a call without one is cleaned up too.
void CallEngine::ended(AgentCall* call, const CallEvent& event)
{
    const QString id = call->id();
    m_audioWatches.remove(id);
    m_endingHere.remove(id);
    m_live.remove(id);
    m_talkingSince.remove(id);
    m_transferLimits.remove(id);
    m_heldWish.remove(id);
    CallInfo* i = info(id);
    if (!i)
        return; // refused as busy: only the log line
    QString reason = event.cause.causeWord;
    if (reason.isEmpty())
        reason = text::causeText(event.cause).value_or(QString());
    CallInfo::Changes change{.endReason = reason, .phase = CallPhase::ended};
    // A ringing call that the caller's side cancels fails with a request, not a response, and its
    // Reason headers can tell that another device took the call.
    if (event.kind == CallEventKind::Failed && event.message && event.message->isRequest()) {
        QStringList reasons;
        for (const QByteArray& v : event.message->headerValues("Reason"))
            reasons << QString::fromUtf8(v);
        if (text::completedElsewhere(reasons)) {
            m_answeredElsewhere.insert(id);
            change.endReason = answeredElsewhereReason;
        }
    }
    const bool failed = event.kind == CallEventKind::Failed;
    // A failure stays for 5 seconds and a normal end for 4. An end from this side needs only 2.5,
    // unless a transfer was sent or done: then the longer time stays, so its outcome can be read.
    std::chrono::milliseconds delay = failed ? 5000ms : 4000ms;
    if (event.originator == Originator::Local) {
        const auto& t = i->transfer();
        const bool transferred = t && (t->status == TransferStatus::done || t->status == TransferStatus::sending);
        if (!transferred)
            delay = 2500ms;
    }
    update(id, change);
    scheduleRemoval(id, delay);
}

// Shows the call as ended without waiting for the user agent's event. It leaves m_live alone and,
// unlike update(), emits nothing itself; the next emitCalls() carries the change.
void CallEngine::endLocally(const QString& id, const QString& reason)
{
    m_audioWatches.remove(id);
    m_endingHere.remove(id);
    m_talkingSince.remove(id);
    m_transferLimits.remove(id);
    CallInfo* i = info(id);
    // A call that has already ended keeps its first reason and its removal time.
    if (!i || i->isEnded())
        return;
    say(QStringLiteral("Call %1: ENDED (%2)").arg(i->remoteNumber(), reason));
    *i = i->copyWith({.endReason = reason, .phase = CallPhase::ended});
    scheduleRemoval(id, 2500ms);
}

void CallEngine::scheduleRemoval(const QString& id, std::chrono::milliseconds delay)
{
    m_removals.insert(id, m_deps.clock->after(delay, [this, id] {
        m_removals.remove(id);
        const CallInfo* i = info(id);
        // Only an ended call may leave the list; one that is unknown or still going on is left
        // alone.
        if (!i || !i->isEnded())
            return;
        m_infos.removeIf([&](const CallInfo& c) { return c.id() == id; });
        emitCalls();
    }));
}

void CallEngine::updateIdentity(const QString& id, const QStringList& asserted)
{
    std::optional<text::AssertedIdentity> parsed;
    // The first value that can be parsed wins; the rest are not looked at.
    for (const QString& v : asserted)
        if ((parsed = text::parseAssertedIdentity(v)))
            break;
    const CallInfo* i = info(id);
    if (!parsed || !i || i->isEnded())
        return;
    // A missing name counts as unchanged here, so the same number without a name causes no update.
    const QString name = parsed->name.value_or(i->remoteName().value_or(QString()));
    if (parsed->number == i->remoteNumber() && name == i->remoteName().value_or(QString()))
        return;
    say(QStringLiteral("Call %1 is now with %2").arg(i->remoteNumber(), parsed->number));
    // With a new number, a missing name clears the old one; otherwise the previous person's name
    // would stand beside the new number.
    update(id, {.remoteName = parsed->name.value_or(QString()), .remoteNumber = parsed->number});
}

} // namespace kivo::sip
