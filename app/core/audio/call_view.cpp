#include "call_view.h"

#include <QStringList>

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

std::optional<QString> waitingCallId(const QList<CallView>& others)
{
    for (const CallView& c : others)
        if (c.isIncomingRinging())
            return c.id;
    return std::nullopt;
}

QString endSoundFor(const CallView& call)
{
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
    if (next && previous && previous->id == next->id) {
        if (next->stage == Stage::active && previous->stage != Stage::active)
            change.cues << QStringLiteral("kivo_call_connected");
        if (next->muted != previous->muted)
            change.cues << (next->muted ? QStringLiteral("kivo_mute") : QStringLiteral("kivo_unmute"));
        if (next->held != previous->held)
            change.cues << (next->held ? QStringLiteral("kivo_hold") : QStringLiteral("kivo_resume"));
    }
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

const state::Provider<CallViews> callViewsProvider("callViews", [](state::Ref&) {
    return CallViews{};
});

} // namespace kivo::audio
