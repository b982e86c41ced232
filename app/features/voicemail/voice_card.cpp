/*
 * Derives a card's look from the clip player's state, works its play button, and reports when a
 * clip starts. The clip id ties these together: its prefix keeps a voicemail and a feedback item
 * with the same id apart in the one player.
 */
#include "voice_card.h"

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

QString voicemailClipId(const QString& id) { return u"vm-"_s + id; }
QString feedbackClipId(const QString& id) { return u"fb-"_s + id; }

CardPlayback cardPlayback(const audio::ClipState& s, const QString& clipId)
{
    CardPlayback p;
    p.mine = s.clipId == clipId;
    if (!p.mine)
        return p;
    p.playing = s.playing;
    p.loading = s.loading && !s.error;
    // Until the length is known the progress stays 0, which also avoids dividing by zero; 3 s of
    // 12 s gives 0.25.
    if (s.duration.count() > 0)
        p.progress = std::clamp(double(s.position.count()) / double(s.duration.count()), 0.0, 1.0);
    return p;
}

void toggleVoiceClip(state::Container& c, const QString& clipId, const QString& audioPath)
{
    const audio::ClipState s = c.read(audio::clipPlayerProvider);
    auto& player = c.notifier(audio::clipPlayerProvider);
    if (s.clipId == clipId && s.playing && !s.loading)
        player.stop();
    else
        player.open(clipId, audioPath);
}

ClipStartWatch::ClipStartWatch(state::Container& c, std::function<void(const QString&)> started)
{
    // A clip already playing when the watch is made is taken as known, so its next update is not
    // reported as a start.
    const audio::ClipState now = c.read(audio::clipPlayerProvider);
    if (now.playing)
        m_playing = now.clipId;
    m_sub = c.listen(audio::clipPlayerProvider, [this, started = std::move(started)](const audio::ClipState& s) {
        // A paused clip counts as none, so resuming it is a start, as is a direct change from one
        // clip to another.
        const std::optional<QString> playing = s.playing ? s.clipId : std::nullopt;
        const bool starts = playing && playing != m_playing;
        m_playing = playing;
        if (starts)
            started(*playing);
    });
}

} // namespace kivo::inbox
