#pragma once
// How a voice card plays its clip and follows the player: the clip's look on the card, and a
// watch that tells when a clip starts or resumes playing (a card reports it as listened to).
//
// The cards play through the app's clip player until the shared recording engine takes them
// over; everything a card needs of its player goes through the functions below.
#include "core/audio/clip_player.h"
#include "core/state/container.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <optional>

namespace kivo::inbox {

// "vm-" or "fb-" followed by the item's id.
QString voicemailClipId(const QString& id);
QString feedbackClipId(const QString& id);

// What one card shows of the player.
struct CardPlayback {
    bool mine = false;
    bool playing = false;
    bool loading = false; // mine, loading and no error
    double progress = 0;  // 0..1, only while mine
    bool operator==(const CardPlayback&) const = default;
};
CardPlayback cardPlayback(const audio::ClipState& s, const QString& clipId);

// The card's play button: stops this clip while it plays, otherwise opens it (also when it is
// still loading or failed, so a tap starts it anew).
void toggleVoiceClip(state::Container& c, const QString& clipId, const QString& audioPath);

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
