// The engine's call operations, statistics and the audio watch.
#include "call_engine.h"

#include "call_text.h"
#include "core/state/next_turn.h"

namespace kivo::sip {

using namespace std::chrono_literals;

// Gives null both for an unknown id and for a call whose agent object is gone, so callers have to
// check. An entry in m_infos can outlast its live call.
AgentCall* CallEngine::liveCall(const QString& id) const
{
    const auto it = m_live.constFind(id);
    return it == m_live.constEnd() ? nullptr : it->call.data();
}

bool CallEngine::canCall() const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [](const auto& l) { return l->agent && l->agent->isRegistered(); });
}

// Ended calls and incoming ringing ones do not count. An active call and a held one give twoCalls,
// a single call still being set up gives connecting, and a single active call gives no block
// because it can be put on hold.
std::optional<NewCallBlock> CallEngine::newCallBlock() const
{
    QList<const CallInfo*> live;
    for (const CallInfo& i : m_infos)
        if (!i.isEnded() && !i.isIncomingRinging())
            live << &i;
    if (live.size() >= 2)
        return NewCallBlock::twoCalls;
    if (live.size() == 1 && live.first()->phase() != CallPhase::active)
        return NewCallBlock::connecting;
    return std::nullopt;
}

// The result is passed on in the next turn, so the caller's callback never runs inside call(),
// even when placeCall() refuses at once.
void CallEngine::call(const QString& number, std::optional<int> lineId, std::function<void(bool)> done)
{
    placeCall(number, lineId, [this, done](bool ok) {
        if (done)
            state::deferToNextTurn(this, [done, ok] { done(ok); });
    });
}

// Checks the number, the line and the other calls in that order, and each refusal is logged. A
// requested line that is not registered is refused rather than replaced by another; without a
// request the first registered line is taken.
void CallEngine::placeCall(const QString& number, std::optional<int> lineId, std::function<void(bool)> done)
{
    if (text::isCallId(number)) {
        say(QStringLiteral("Not calling %1: it is a call ID").arg(number));
        return done(false);
    }
    std::shared_ptr<Line> line;
    if (lineId) {
        line = lineById(*lineId);
    } else {
        for (const auto& l : m_lines)
            if (l->agent && l->agent->isRegistered()) {
                line = l;
                break;
            }
    }
    if (!line || !line->agent || !line->agent->isRegistered()) {
        say(QStringLiteral("Cannot call %1: not registered").arg(number));
        return done(false);
    }
    if (const auto block = newCallBlock()) {
        say(QStringLiteral("Cannot call %1: %2").arg(number, blockName(*block)));
        return done(false);
    }
    const QString target = text::dialAddress(number, line->account.domain);
    const QString lineName = line->account.label.isEmpty() ? line->account.username : line->account.label;
    say(QStringLiteral("Calling %1 on %2").arg(target, lineName));
    QString why;
    AgentCall* c = line->agent->call(target, text::mediaOptions(line->account), &why);
    if (!c) {
        // The user agent could not start it: its reason is all there is to tell.
        say(QStringLiteral("Cannot call %1: %2").arg(number, why.isEmpty() ? QStringLiteral("not started") : why));
        return done(false);
    }
    // Only a call that really started puts the others on hold.
    holdOthers(c->id());
    done(true);
}

// Puts the other calls on hold, shows this one as connecting and then answers it with the media
// options of its own line.
void CallEngine::answer(const QString& id)
{
    const CallInfo* i = info(id);
    AgentCall* c = liveCall(id);
    // Only a call that still rings here: one the caller just cancelled must not be left
    // connecting.
    if (!i || !c || !i->isIncomingRinging())
        return;
    m_answering[id].start();
    holdOthers(id);
    m_focused = id;
    // Moves the call out of ringing before the agent is asked, so a second answer() for the same
    // id stops at the check above.
    update(id, {.phase = CallPhase::connecting});
    const auto line = m_live.value(id).line;
    if (line && c)
        c->answer(text::mediaOptions(line->account));
}

void CallEngine::hangup(const QString& id)
{
    AgentCall* c = liveCall(id);
    const CallInfo* i = info(id);
    if (!c || !i)
        return;
    // Marked before end() so that holdOthers() leaves this call alone while it is still listed as
    // active.
    m_endingHere.insert(id);
    if (i->isIncomingRinging())
        c->end(486);
    else
        c->end();
}

// The order matters: after hangup() the ending call is marked, so the hold step inside answer()
// does not send it a pointless hold.
void CallEngine::answerEnding(const QString& id, const QString& endingId)
{
    hangup(endingId);
    answer(id);
}

void CallEngine::holdOthers(const QString& keepId)
{
    // The ids are gathered first because setHeld() updates the call list this loop reads.
    QStringList ids;
    for (const CallInfo& i : m_infos)
        if (i.id() != keepId && i.phase() == CallPhase::active && !i.held() && !m_endingHere.contains(i.id()))
            ids << i.id();
    for (const QString& id : ids)
        setHeld(id, true);
}

// Resuming a call first holds the others, so two calls are not resumed side by side. That goes one
// level deep, as holding does not call holdOthers() again.
void CallEngine::setHeld(const QString& id, bool held)
{
    AgentCall* c = liveCall(id);
    if (!c || !info(id))
        return;
    if (!held) {
        holdOthers(id);
        m_focused = id;
    }
    const bool started = held ? c->hold() : c->unhold();
    if (!started) {
        // Another re-offer is under way: this one follows it (shown at once all the same).
        m_heldWish.insert(id, held);
    } else {
        // A change that did start replaces any older wish, which would otherwise be replayed later
        // and undo it.
        m_heldWish.remove(id);
    }
    update(id, {.held = held});
}

// Tries the wish kept by setHeld() once more. It is taken out before the attempt, so a failure
// shows a notice and is not repeated. Returns true just when a new hold or resume was started.
bool CallEngine::holdAgain(const QString& id)
{
    if (!m_heldWish.contains(id))
        return false;
    const bool held = m_heldWish.take(id);
    AgentCall* c = liveCall(id);
    if (!c || !info(id))
        return false;
    if (!(held ? c->hold() : c->unhold())) {
        holdNotice(held);
        return false;
    }
    update(id, {.held = held});
    return true;
}

void CallEngine::holdNotice(bool held)
{
    Q_EMIT notice(held ? QStringLiteral("Couldn't hold the call. Try again.") : QStringLiteral("Couldn't resume the call. Try again."));
}

void CallEngine::setMuted(const QString& id, bool muted)
{
    AgentCall* c = liveCall(id);
    if (!c || !info(id))
        return;
    muted ? c->mute() : c->unmute();
    update(id, {.muted = muted});
}

// Resumes the first held call in list order and does nothing if none is held. With A talking and B
// on hold, A is held and B resumed.
void CallEngine::swap()
{
    QString chosen;
    for (const CallInfo& i : m_infos)
        if (i.phase() == CallPhase::active && i.held()) {
            chosen = i.id();
            break;
        }
    if (chosen.isEmpty())
        return;
    holdOthers(chosen);
    setHeld(chosen, false);
}

void CallEngine::markTransfer(const QString& id, const QString& target, TransferStatus status)
{
    // Any outcome ends the wait, so its time limit is dropped; while the transfer is being sent
    // the limit has to stay.
    if (status != TransferStatus::sending)
        m_transferLimits.remove(id);
    update(id, {.transfer = CallTransfer{target, status, m_deps.clock->now()}});
}

void CallEngine::transfer(const QString& id, const QString& target)
{
    AgentCall* c = liveCall(id);
    const auto line = m_live.value(id).line;
    if (!c || !line || !info(id))
        return;
    const QString address = text::dialAddress(target, line->account.domain);
    say(QStringLiteral("Transferring to %1").arg(address));
    // Shown before refer() is called, so that an immediate failure replaces this status and is not
    // overwritten by it.
    markTransfer(id, target, TransferStatus::sending);
    QString error;
    TransferWatch* watch = c->refer(address, &error);
    if (!watch) {
        say(QStringLiteral("Transfer to %1: %2").arg(address, error));
        markTransfer(id, target, TransferStatus::failed);
        return;
    }
    // Success, failure, refusal and the time limit all compete to settle the transfer. The first
    // sets this flag and updates the status; later ones get false and neither log nor end
    // anything.
    auto settled = std::make_shared<bool>(false);
    auto settle = [this, id, target, settled](TransferStatus s) {
        if (std::exchange(*settled, true))
            return false;
        markTransfer(id, target, s);
        return true;
    };
    QObject::connect(watch, &TransferWatch::succeeded, this, [this, id, settle] {
        if (!settle(TransferStatus::done))
            return;
        // Once the transfer is done our own leg is no longer needed. The call is looked up again
        // by id because it may have ended in the meantime.
        if (AgentCall* call = liveCall(id))
            call->end();
    });
    QObject::connect(watch, &TransferWatch::failed, this, [this, address, settle] {
        if (settle(TransferStatus::failed))
            say(QStringLiteral("Transfer to %1 failed").arg(address));
    });
    QObject::connect(watch, &TransferWatch::refused, this, [this, address, settle](const Cause&) {
        if (settle(TransferStatus::failed))
            say(QStringLiteral("Transfer to %1 refused").arg(address));
    });
    // A transfer whose outcome never arrives is a failed one.
    m_transferLimits.insert(id, m_deps.clock->after(transferLimit, [this, address, settle] {
        if (settle(TransferStatus::failed))
            say(QStringLiteral("Transfer to %1 failed").arg(address));
    }));
}

void CallEngine::sendDtmf(const QString& id, const QString& tones)
{
    if (AgentCall* c = liveCall(id))
        c->sendDtmf(tones);
}

// Removes an ended call from the list ahead of its timer, which is dropped too. A call that is not
// ended is left alone.
void CallEngine::dismissEnded(const QString& id)
{
    const CallInfo* i = info(id);
    if (!i || !i->isEnded())
        return;
    m_removals.remove(id);
    m_infos.removeIf([&](const CallInfo& c) { return c.id() == id; });
    emitCalls();
}

// Stores who the call is with and when it began under the dial target, then dials it on the first
// registered line. The record is stored before dialling so it is in place when the call starts,
// and it expires after 60 seconds. A second request for the same target replaces the record and
// its timer.
void CallEngine::continueCall(const QString& dialTarget, const std::optional<QString>& name, const QString& number,
    const QDateTime& startedAt, std::function<void(bool)> done)
{
    ContinueRecord r{name, number, startedAt, nullptr};
    r.expiry = m_deps.clock->after(60s, [this, dialTarget] { m_continues.remove(dialTarget); });
    m_continues.insert(dialTarget, std::move(r));
    call(dialTarget, std::nullopt, std::move(done));
}

// Notes that a call from this key is expected within 45 seconds and returns that deadline. Asking
// again for the same key moves the deadline forward.
QDateTime CallEngine::expectRoom(const QString& callerKey)
{
    const QDateTime deadline = m_deps.clock->now().addSecs(45);
    m_expectedRooms.insert(callerKey, deadline);
    return deadline;
}

// ---- statistics

namespace {

// Candidate pairs carry no audio kind, so they have to be matched with audioOnly off.
bool isType(const QVariantMap& r, const char* type, bool audioOnly = true)
{
    return r.value(QStringLiteral("type")).toString() == QLatin1String(type)
        && (!audioOnly || r.value(QStringLiteral("kind")).toString() == QLatin1String("audio"));
}

// A missing or non-numeric value gives nullopt, which lets callers tell "not reported" from a real
// 0.
std::optional<double> number(const QVariantMap& r, const char* key)
{
    const QVariant v = r.value(QLatin1String(key));
    bool ok = false;
    const double d = v.toDouble(&ok);
    return v.isValid() && ok ? std::optional<double>(d) : std::nullopt;
}

// Folds the reports into one set of figures: packet counts are added up, while for levels, jitter
// and round trip the last report that has a value wins.
CallStats foldStats(const MediaStats& reports)
{
    CallStats s;
    std::optional<double> rtt;
    std::optional<double> pairRtt;
    std::optional<double> jitter;
    for (const QVariantMap& r : reports) {
        if (isType(r, "inbound-rtp")) {
            if (auto v = number(r, "audioLevel"))
                s.remoteLevel = v;
            if (auto v = number(r, "jitter"))
                jitter = v;
            s.packetsLost += qint64(number(r, "packetsLost").value_or(0));
            s.packetsReceived += qint64(number(r, "packetsReceived").value_or(0));
        } else if (isType(r, "media-source")) {
            if (auto v = number(r, "audioLevel"))
                s.localLevel = v;
        } else if (isType(r, "remote-inbound-rtp")) {
            if (auto v = number(r, "roundTripTime"))
                rtt = v;
            if (auto v = number(r, "fractionLost"))
                s.fractionLost = v;
        } else if (isType(r, "candidate-pair", false) && r.value(QStringLiteral("nominated")).toBool()) {
            if (auto v = number(r, "currentRoundTripTime"))
                pairRtt = v;
        }
    }
    // The far end's report of the round trip wins over the candidate pair's.
    if (!rtt)
        rtt = pairRtt;
    // The reports give seconds, so 0.05 becomes 50 ms. A value that was never reported stays
    // unset.
    if (rtt)
        s.roundTripMs = *rtt * 1000;
    if (jitter)
        s.jitterMs = *jitter * 1000;
    return s;
}

// Adds up the byte counts. With no matching report the result is 0, not an error.
AudioBytes foldBytes(const MediaStats& reports)
{
    AudioBytes b;
    for (const QVariantMap& r : reports) {
        if (isType(r, "outbound-rtp", false))
            b.sent += qint64(number(r, "bytesSent").value_or(0));
        else if (isType(r, "inbound-rtp"))
            b.received += qint64(number(r, "bytesReceived").value_or(0));
    }
    return b;
}

} // namespace

// Answers nullopt when there is no call or no media, in the next turn so that the callback does
// not run inside this call, and also when the agent could not read its statistics.
void CallEngine::liveStats(const QString& id, std::function<void(std::optional<CallStats>)> done)
{
    AgentCall* c = liveCall(id);
    if (!c || !c->hasMedia())
        return state::deferToNextTurn(this, [done] { done(std::nullopt); });
    c->readStats([done](std::optional<MediaStats> reports) {
        done(reports ? std::optional<CallStats>(foldStats(*reports)) : std::nullopt);
    });
}

void CallEngine::audioStats(const QString& id, std::function<void(std::optional<AudioBytes>)> done)
{
    AgentCall* c = liveCall(id);
    if (!c || !c->hasMedia())
        return state::deferToNextTurn(this, [done] { done(std::nullopt); });
    c->readStats([done](std::optional<MediaStats> reports) {
        done(reports ? std::optional<AudioBytes>(foldBytes(*reports)) : std::nullopt);
    });
}

// ---- the audio watch: a call that hears nothing for 4 s is logged once

void CallEngine::startAudioWatch(const QString& id)
{
    // One timer per call, kept with its counters under the call id. audioTick() arms it again each
    // time, so removing the entry is what ends the watch.
    AudioWatch w;
    std::weak_ptr<bool> alive = m_alive;
    w.timer = m_deps.clock->after(audioWatchInterval, [this, alive, id] {
        if (!alive.expired())
            audioTick(id);
    });
    m_audioWatches.insert(id, std::move(w));
}

void CallEngine::audioTick(const QString& id)
{
    auto it = m_audioWatches.find(id);
    if (it == m_audioWatches.end())
        return;
    const CallInfo* i = info(id);
    if (!i || !liveCall(id) || i->isEnded()) {
        m_audioWatches.erase(it);
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    // Armed before the hold check, so a held call stays watched and is measured again once it is
    // resumed.
    it->timer = m_deps.clock->after(audioWatchInterval, [this, alive, id] {
        if (!alive.expired())
            audioTick(id);
    });
    if (i->phase() != CallPhase::active || i->held()) {
        // No count is below 0, so after -1 even a first sample of 0 bytes sets a new starting
        // point, and time on hold is not taken for silence.
        it->lastReceived = -1;
        it->silentMs = 0;
        return;
    }
    audioStats(id, [this, alive, id](std::optional<AudioBytes> bytes) {
        // The statistics may arrive later, when the engine or this watch is gone, so the entry is
        // looked up again instead of keeping the iterator from above.
        auto it = alive.expired() ? m_audioWatches.end() : m_audioWatches.find(id);
        if (!bytes || it == m_audioWatches.end())
            return;
        AudioWatch& w = *it;
        // The first sample after a start or a reset only sets the count.
        if (bytes->received > w.lastReceived) {
            w.silentMs = 0;
            w.lastReceived = bytes->received;
            return;
        }
        // Each sample without new bytes adds one interval and any growth starts again at 0. If the
        // interval were 1000 ms, the fourth such sample in a row would reach 4000 and be logged.
        w.silentMs += int(audioWatchInterval.count());
        if (w.silentMs >= 4000 && !w.reported) {
            w.reported = true;
            say(QStringLiteral("No audio arriving on %1 for %2s (sent %3 bytes, received %4)")
                    .arg(id).arg(w.silentMs / 1000).arg(bytes->sent).arg(bytes->received));
        }
    });
}

} // namespace kivo::sip
