/*
 * Ties a voice card to the shared recording engine through the clip id. A clip is turned into a
 * call record bearing that id, and the card's state and its play button compare it with the id of
 * the engine's current call. ClipStartWatch follows the same engine state and reports a clip's
 * start.
 */
#include "voice_card.h"

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

// The prefixes keep items of both lists apart in the engine: id 7 is "vm-7" as voicemail and
// "fb-7" as feedback.
QString voicemailClipId(const QString& id) { return u"vm-"_s + id; }
QString feedbackClipId(const QString& id) { return u"fb-"_s + id; }

api::CallRecord voiceClipRecord(const VoiceClip& clip)
{
    api::CallRecord r;
    r.id = clip.clipId;
    r.startedAt = clip.time;
    r.duration = clip.duration;
    r.direction = api::CallRecordDirection::inbound;
    r.number = QString();
    r.answered = true;
    r.recordings = {u"mixed"_s};
    r.originName = clip.title;
    r.audioPath = clip.audioPath;
    r.kindLabel = clip.kindLabel;
    r.sourceLabel = clip.subtitle;
    return r;
}

CardPlayback cardPlayback(const recording::Playback& s, const QString& clipId)
{
    CardPlayback p;
    p.mine = s.call && s.call->id == clipId;
    // While the engine holds another clip, the card keeps the defaults: not playing, not loading,
    // progress 0.
    if (!p.mine)
        return p;
    p.playing = s.playing;
    p.loading = s.loading && !s.error;
    p.progress = s.progress();
    return p;
}

void toggleVoiceClip(state::Container& c, const VoiceClip& clip)
{
    const recording::Playback s = c.read(recording::recordingPlaybackProvider);
    auto& engine = c.notifier(recording::recordingPlaybackProvider);
    if (s.call && s.call->id == clip.clipId && !s.error && !s.loading)
        engine.toggle();
    else
        engine.open(voiceClipRecord(clip), clip.title, true);
}

ClipStartWatch::ClipStartWatch(state::Container& c, std::function<void(const QString&)> started)
{
    const recording::Playback now = c.read(recording::recordingPlaybackProvider);
    // A clip already playing when the watch is made is remembered, so its next position update is
    // not reported as a start.
    if (now.playing && now.call)
        m_playing = now.call->id;
    m_sub = c.listen(recording::recordingPlaybackProvider, [this, started = std::move(started)](const recording::Playback& s) {
        const std::optional<QString> playing = s.playing && s.call ? std::optional(s.call->id) : std::nullopt;
        // Going straight from "vm-1" to "vm-2" is a start too. A pause stores no id, so resuming
        // the same clip is reported again.
        const bool starts = playing && playing != m_playing;
        // Stored before the callback runs, so a state change it causes is compared with the
        // current clip.
        m_playing = playing;
        if (starts)
            started(*playing);
    });
}

} // namespace kivo::inbox
