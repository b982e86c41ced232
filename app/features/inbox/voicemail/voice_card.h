#pragma once
// How a voice card plays its clip: through the app's one recording engine, as a record built
// for playing (its audio fetched once into the private cache), so starting a card stops
// whatever recording played before. A watch tells when a clip starts or resumes playing (a card
// reports it as listened to).
#include "core/api/call_record.h"
#include "core/state/container.h"
#include "core/recording/recording_playback.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace kivo::inbox {

// "vm-" or "fb-" followed by the item's id.
QString voicemailClipId(const QString& id);
QString feedbackClipId(const QString& id);

// A clip as the engine plays it and the recording sheet shows it.
struct VoiceClip {
    QString clipId;
    QString audioPath; // the server path, with its query
    QString kindLabel; // "Voicemail" or "Feedback"
    QString title;
    QString subtitle;
    QDateTime time;
    std::chrono::seconds duration{0};
};
api::CallRecord voiceClipRecord(const VoiceClip& clip);

// What one card shows of the engine.
struct CardPlayback {
    bool mine = false;
    bool playing = false;
    bool loading = false; // mine, loading and no error
    double progress = 0;  // 0..1, only while mine
    bool operator==(const CardPlayback&) const = default;
};
CardPlayback cardPlayback(const recording::Playback& s, const QString& clipId);

// The card's play button: pauses or resumes the clip the engine holds; any other clip, one
// that failed or one still loading is opened (and played) anew.
void toggleVoiceClip(state::Container& c, const VoiceClip& clip);

// Calls `started` with the clip id each time a clip turns to playing from not playing; a
// position update of a playing clip does not count.
class ClipStartWatch {
public:
    ClipStartWatch(state::Container& c, std::function<void(const QString& clipId)> started);

private:
    std::optional<QString> m_playing;
    state::Subscription m_sub;
};

} // namespace kivo::inbox
