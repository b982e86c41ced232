/*
 * Adds the call screen's own state to the shared call object: the open panel, typed digits, hold
 * and end times, and voice quality. sync compares each change with the call before it, resets this
 * state for a new call and starts or stops the statistics timer with the active phase. That timer
 * feeds read, whose samples go through applySample into m_voice. User actions go to the engine,
 * the room's closures or placeCall, and most texts are computed on demand from the current call
 * and clock.
 */
#include "call_screen_model.h"

#include "core/audio/sound_providers.h"
#include "core/call_ui/texting.h"
#include "core/l10n/preference_providers.h"
#include "core/l10n/translation.h"
#include "core/platform/device_hooks.h"
#include "core/sip/sip_providers.h"
#include "features/calls/callable.h"
#include "features/calls/place_call.h"

namespace kivo::call_screen {

CallScreenModel::CallScreenModel(QObject* parent)
    : CallScreenModel(state::Container::app(), parent)
{
}

CallScreenModel::CallScreenModel(state::Container* container, QObject* parent)
    : CallSceneObject(container, parent)
{
    if (container)
        listen(l10n::callLookProvider, [this](const l10n::CallLook& look) {
            m_look = look;
            Q_EMIT lookChanged();
        }, true);
    if (container)
        emitOnChange(call_ui::textingProvider, &CallScreenModel::textingChanged);
    connect(this, &CallSceneObject::changed, this, &CallScreenModel::lookChanged);
    // The caller, the directory or the session changes what can be offered.
    connect(this, &CallSceneObject::changed, this, &CallScreenModel::textingChanged);
    // The base constructor cannot reach this class's override of sync, so a call that already
    // exists is taken up here. With no previous call, one already held or ended gets its time
    // stamp from now.
    sync(std::nullopt);
}

QString CallScreenModel::auroraShader() const
{
    // An asset "a/b.frag" becomes "qrc:/a/b.frag.qsb"; an empty one stays empty instead of
    // becoming a broken address.
    const QString asset = choice().shader;
    return asset.isEmpty() ? QString() : QStringLiteral("qrc:/") + asset + QStringLiteral(".qsb");
}

CallScreenModel::~CallScreenModel()
{
    *m_alive = false;
    // The timer's callback uses this, so it must not fire after destruction. Answers already
    // requested are covered by m_alive, whose weak pointers expire with the object.
    if (m_stats)
        m_stats->cancel();
}

ScreenMoments CallScreenModel::moments() const { return {m_heldSince, m_endedAt, now()}; }

QString CallScreenModel::name() const
{
    if (!hasCall())
        return {};
    return shownName(call(), views().callerName, inRoom() ? std::optional(roomName()) : std::nullopt);
}

bool CallScreenModel::numberLine() const { return hasCall() && showsNumberLine(name(), call().remoteNumber()); }

QString CallScreenModel::statusText() const { return hasCall() ? call_screen::statusText(call(), moments(), {}) : QString(); }

QColor CallScreenModel::statusColor() const
{
    return QColor::fromRgba(hasCall() ? statusColour(call(), now()) : 0xFFC9CBE6);
}

QString CallScreenModel::compactTitle() const { return call_screen::compactTitle(m_panel, name()); }

QString CallScreenModel::compactSubtitle() const
{
    return hasCall() ? call_screen::compactSubtitle(call(), moments(), {}) : QString();
}

QString CallScreenModel::qualityLabel() const
{
    return m_voice.quality ? l10n::tr(call_screen::qualityLabel(*m_voice.quality)) : QString();
}

bool CallScreenModel::talkingWhileMuted() const
{
    return hasCall() && call_screen::talkingWhileMuted(m_voice, call().muted(), now());
}

bool CallScreenModel::ringPulses() const
{
    return hasCall() && (call().phase() == sip::CallPhase::ringing || call().phase() == sip::CallPhase::dialing);
}

bool CallScreenModel::canAdd() const
{
    if (!active())
        return false;
    // In a room only the host may add people. Outside one, a call can be added only while no other
    // call is held.
    return inRoom() ? roomHost() : views().held.isEmpty();
}

void CallScreenModel::sync(const std::optional<sip::CallInfo>& previous)
{
    if (!hasCall()) {
        if (m_stats)
            m_stats->cancel();
        m_stats.reset();
        return;
    }
    // A new call makes a new screen: nothing of the previous call's screen carries over.
    std::optional<sip::CallInfo> prev = previous;
    // Clearing prev makes the checks below treat the new call's state as just entered. Going from
    // one held call to another held call thus starts a new hold time instead of leaving it empty.
    if (callId() != m_screenCallId) {
        m_screenCallId = callId();
        prev.reset();
        m_panel = Panel::controls;
        m_typed.clear();
        m_heldSince.reset();
        m_endedAt.reset();
        m_voice = {};
        Q_EMIT panelChanged();
        Q_EMIT typedDigitsChanged();
    }
    const sip::CallInfo& c = call();
    if (c.held()) {
        // The time is taken only on the step into hold; later changes during the same hold must
        // not restart it.
        if (!prev || !prev->held())
            m_heldSince = now();
    } else {
        m_heldSince.reset();
    }
    if (c.isEnded() && (!prev || !prev->isEnded())) {
        m_endedAt = now();
        setPanel(Panel::controls);
    }
    if (c.phase() == sip::CallPhase::active) {
        // sync runs on each change of the views, so a timer that is already running is kept rather
        // than joined by a second one.
        if (!m_stats)
            scheduleStats();
    } else {
        if (m_stats)
            m_stats->cancel();
        m_stats.reset();
        // No more samples will lower the level once the call is not active, so the voice ring is
        // set to rest here.
        m_voice.remoteLevel = 0.0;
    }
    Q_EMIT textsChanged();
    Q_EMIT voiceChanged();
}

void CallScreenModel::onTick() { Q_EMIT textsChanged(); }

void CallScreenModel::scheduleStats()
{
    auto clock = container() ? container()->read(state::clockProvider) : nullptr;
    if (!clock)
        return;
    m_stats = clock->after(statsEvery, [this] {
        // The next read is scheduled before this one starts, so a slow or skipped read does not
        // stop the series.
        scheduleStats();
        read();
    });
}

// A read starts only when the previous one has finished: statistics that arrive late never
// pile up, and the packet counters only ever move forwards between reads.
void CallScreenModel::read()
{
    if (m_reading || !active())
        return;
    m_reading = true;
    const QString id = callId();
    std::weak_ptr<bool> alive = m_alive;
    engine()->liveStats(id, [this, alive, id](std::optional<sip::CallStats> sample) {
        if (alive.expired())
            return;
        // The flag is cleared before the answer is judged. Otherwise an answer for a call that has
        // gone would block all later reads.
        m_reading = false;
        // The call in front may have changed while waiting; another call's packet totals would
        // spoil the differences in m_voice.
        if (!sample || !hasCall() || callId() != id || !active())
            return;
        const bool muted = call().muted();
        const double mic = muted ? platform::MicMeter::level() : 0.0;
        m_voice = applySample(m_voice, *sample, muted, mic, now());
        Q_EMIT voiceChanged();
    });
}

void CallScreenModel::setPanel(Panel p)
{
    if (m_panel == p)
        return;
    m_panel = p;
    Q_EMIT panelChanged();
    // The compact title depends on the panel, so the texts change with it.
    Q_EMIT textsChanged();
}

void CallScreenModel::showPanel(int panel)
{
    // The number is checked before the cast, which relies on controls being the first panel and
    // add the last. Asking for the panel already open closes it: transfer twice leads back to
    // controls.
    if (panel < int(Panel::controls) || panel > int(Panel::add))
        return;
    const Panel p = Panel(panel);
    setPanel(p == m_panel ? Panel::controls : p);
}

// Returns true when the press was used up here. An ended call is dismissed first, whatever panel
// is open; otherwise an open panel is closed, and false leaves the press to the caller.
bool CallScreenModel::back()
{
    if (ended()) {
        dismiss();
        return true;
    }
    if (m_panel != Panel::controls) {
        setPanel(Panel::controls);
        return true;
    }
    return false;
}

void CallScreenModel::pressDigit(const QString& digit)
{
    if (!hasCall() || digit.isEmpty())
        return;
    m_typed += digit;
    Q_EMIT typedDigitsChanged();
    container()->read(audio::kivoSoundsProvider)->key(digit);
    engine()->sendDtmf(callId(), digit);
}

void CallScreenModel::typeDigit(const QString& digit)
{
    // On the transfer and add panels a digit is ignored, since opening the keypad would close the
    // panel in use.
    if (!active() || m_panel == Panel::transfer || m_panel == Panel::add)
        return;
    setPanel(Panel::keypad);
    pressDigit(digit);
}

// True means the request was handed to the engine, not that the transfer succeeded. A blank number
// returns false and leaves the panel open.
bool CallScreenModel::transferTo(const QString& number)
{
    const QString target = number.trimmed();
    if (target.isEmpty() || !hasCall())
        return false;
    engine()->transfer(callId(), target);
    container()->read(audio::kivoSoundsProvider)->inCall(QStringLiteral("kivo_transfer"));
    setPanel(Panel::controls);
    return true;
}

bool CallScreenModel::addCall(const QString& number)
{
    const QString target = number.trimmed();
    if (target.isEmpty() || !hasCall())
        return false;
    // In a room the server is asked to bring the number in, and a failure appears as the call
    // notice; otherwise a separate call is placed.
    if (inRoom())
        views().room->add(target);
    else
        calls::placeCall(*container(), target);
    setPanel(Panel::controls);
    return true;
}

QString CallScreenModel::lineNumber() const
{
    return hasCall() && !ended() && views().lineTag ? views().lineTag->number : QString();
}

bool CallScreenModel::canCallAgain() const
{
    if (!hasCall())
        return false;
    // The party of a take-over is still talking on the other device: calling their number
    // would ring them a second time.
    if (call().continued())
        return views().takeOverAgain.has_value();
    return calls::callable(call().remoteNumber());
}

void CallScreenModel::callAgain()
{
    if (!canCallAgain())
        return;
    if (call().continued())
        return continueAgain();
    // Number and line are copied before the dismissal, which may replace or remove the call that
    // call() refers to. The new call goes out on the same line.
    const QString number = call().remoteNumber();
    const int line = call().lineId();
    engine()->dismissEnded(callId());
    calls::placeCall(*container(), number, std::nullopt, line);
}

void CallScreenModel::continueAgain()
{
    // The ended call stays until the new take-over has started, so that a refusal is told
    // on this screen.
    // While a take-over is still under way a press does nothing.
    if (container()->read(continueCallProvider))
        return;
    // The take-over may finish after this screen has closed. The id and the weak engine pointer
    // let the ended call be dismissed even then, while the failed signal needs the object and is
    // sent only if it still exists.
    const QString id = callId();
    std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<sip::SipService> weakEngine = engine();
    container()->notifier(continueCallProvider).start(*views().takeOverAgain,
        [this, alive, weakEngine, id](std::optional<QString> error) {
            if (!error) {
                if (const auto sip = weakEngine.lock())
                    sip->dismissEnded(id);
                return;
            }
            if (!alive.expired())
                Q_EMIT failed(*error);
        });
}

bool CallScreenModel::canRecord() const
{
    return offersRecord(views().room);
}

bool CallScreenModel::opensPerson() const
{
    return call_screen::opensPerson(views().room);
}

// True tells the view to ask first and pass the answer to endRoomChosen. False means there was
// nothing to ask and the user's own call has already been hung up.
bool CallScreenModel::endRoom()
{
    if (endRoomAsks(views().room))
        return true;
    hangUp();
    return false;
}

void CallScreenModel::endRoomChosen(const QVariant& choice)
{
    // "leave" ends only the user's own call, "end" asks the server to end the room. A closed
    // dialog's empty choice matches neither and changes nothing.
    const QString c = choice.toString();
    if (c == QLatin1String("leave"))
        hangUp();
    else if (c == QLatin1String("end"))
        roomEnd();
}

void CallScreenModel::personChosen(const QString& personId, const QVariant& choice)
{
    if (!opensPerson())
        return;
    const QString c = choice.toString();
    if (c == QLatin1String("remove"))
        return roomRemove(personId);
    if (c != QLatin1String("mute"))
        return;
    // Mute is a toggle, so the person's present state is looked up when the choice arrives.
    // Someone who has left the room by then is not found, and no request is sent.
    for (const RoomPerson& p : views().room->people)
        if (p.id == personId)
            return roomMute(personId, !p.muted);
}

QVariantList CallScreenModel::messageChoices(bool quickReply, bool custom) const
{
    QVariantList out;
    for (const MessageChoice& m : call_screen::messageChoices(quickReply, custom))
        out.append(QVariantMap{{QStringLiteral("label"), m.label}, {QStringLiteral("value"), m.value}});
    return out;
}

QVariantMap CallScreenModel::messageChosen(const QVariant& choice)
{
    const QString c = choice.toString();
    // Writing a custom message hangs up at once, and the result tells the view to go on from
    // there. A quick reply only returns its text and leaves the call alone.
    if (c == customMessage) {
        hangUp();
        return {{QStringLiteral("custom"), true}};
    }
    // The choice is matched against the untranslated replies and translated afterwards, so its
    // value must not be translated beforehand. An unknown choice gives an empty map.
    if (quickReplies().contains(c))
        return {{QStringLiteral("reply"), l10n::tr(c)}};
    return {};
}

} // namespace kivo::call_screen
