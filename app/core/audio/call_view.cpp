/*
 * Reduces call snapshots to plain views and decides from them which sounds fit. viewOf copies one
 * snapshot, and callViewsProvider gathers the shown call and the others. The remaining functions
 * decide from their arguments alone and remember nothing between calls, which is why cuesFor takes
 * the id of the last ended call and hands it back for the next time.
 */
#include "call_view.h"

#include "core/sip/sip_providers.h"

#include <QStringList>
#include <map>

namespace kivo::audio {

using Stage = CallView::Stage;

CallSound callSoundFor(const std::optional<CallView>& shown)
{
    if (!shown || shown->stage != Stage::ringing)
        return CallSound::none;
    if (!shown->outgoing)
        return CallSound::ringtone;
    // The far end plays its own tones, or the call was already up on another device.
    if (shown->earlyMedia || shown->continued)
        return CallSound::none;
    return CallSound::ringback;
}

// The order of the list decides between several ringing calls. When the first stops ringing, the
// id of the next one comes back, which a listener sees as a new waiting call.
std::optional<QString> waitingCallId(const QList<CallView>& others)
{
    for (const CallView& c : others)
        if (c.isIncomingRinging())
            return c.id;
    return std::nullopt;
}

QString endSoundFor(const CallView& call)
{
    // The empty string stands for a missing reason, so such a call ends with the ordinary cue. An
    // unanswered outgoing call with the reason " Busy " is compared as "busy", is not in this list
    // and counts as failed.
    static const QStringList normal{QStringLiteral("canceled"), QStringLiteral("cancelled"),
                                    QStringLiteral("terminated"), QStringLiteral("bye"),
                                    QStringLiteral("hangup"), QString()};
    const QString reason = call.endReason.value_or(QString()).trimmed().toLower();
    if (call.outgoing && !call.answered && !normal.contains(reason))
        return QStringLiteral("kivo_call_failed");
    return QStringLiteral("kivo_call_ended");
}

CueChange cuesFor(const std::optional<CallView>& previous, const std::optional<CallView>& next,
                  const std::optional<QString>& lastEndedId)
{
    CueChange change{{}, lastEndedId};
    // Stage, mute and hold are compared only within one call. A switch from a muted call to
    // another that is not muted must not sound like an unmute.
    if (next && previous && previous->id == next->id) {
        if (next->stage == Stage::active && previous->stage != Stage::active)
            change.cues << QStringLiteral("kivo_call_connected");
        if (next->muted != previous->muted)
            change.cues << (next->muted ? QStringLiteral("kivo_mute") : QStringLiteral("kivo_unmute"));
        if (next->held != previous->held)
            change.cues << (next->held ? QStringLiteral("kivo_hold") : QStringLiteral("kivo_resume"));
    }
    // A call that is shown as ended and then disappears is picked here only at the first of the
    // two changes, because at the second its previous stage is already ended.
    const CallView* ended = nullptr;
    if (next && next->stage == Stage::ended)
        ended = &*next;
    else if (!next && previous && previous->stage != Stage::ended)
        ended = &*previous; // vanished without showing as ended
    if (ended && ended->id != lastEndedId) {
        change.lastEndedId = ended->id;
        change.cues << endSoundFor(*ended);
    }
    return change;
}

CallView viewOf(const sip::CallInfo& c)
{
    static const std::map<sip::CallPhase, Stage> stages{
        {sip::CallPhase::dialing, Stage::dialing}, {sip::CallPhase::ringing, Stage::ringing},
        {sip::CallPhase::connecting, Stage::connecting}, {sip::CallPhase::active, Stage::active},
        {sip::CallPhase::ended, Stage::ended}};
    CallView v;
    v.id = c.id();
    v.outgoing = c.direction() == sip::CallDirection::outgoing;
    // at() throws for a phase without an entry, so a new call phase needs its line in the table
    // above.
    v.stage = stages.at(c.phase());
    v.muted = c.muted();
    v.held = c.held();
    v.earlyMedia = c.earlyMedia();
    v.continued = c.continued();
    v.answered = c.answeredAt().has_value();
    v.endReason = c.endReason();
    v.remoteNumber = c.remoteNumber();
    return v;
}

const state::Provider<CallViews> callViewsProvider("callViews", [](state::Ref& ref) {
    CallViews views;
    if (const std::optional<sip::CallInfo> shown = ref.watch(sip::currentCallProvider))
        views.shown = viewOf(*shown);
    for (const sip::CallInfo& c : ref.watch(sip::otherCallsProvider))
        views.others << viewOf(c);
    return views;
});

} // namespace kivo::audio
