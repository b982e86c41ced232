#pragma once
// What a voice card's buttons do to its voicemail or feedback recording on the server: mark it
// heard or new, delete it, and report that it was listened to. Each success reloads the list it
// came from; a failure reaches `failed` with the server's message.
#include "core/state/container.h"

#include <QString>
#include <functional>

namespace kivo::inbox {

enum class RecordingKind { voicemail, feedback };

struct ActionHooks {
    // Whether the card that asked still exists; a failure after it went is dropped.
    std::function<bool()> alive;
    std::function<void(const QString& message)> failed;
};

// "mark_read", "mark_unread" or "delete". Signed out: nothing is sent.
void recordingAction(state::Container& c, RecordingKind kind, const QString& id, const QString& action,
                     ActionHooks hooks = {});

// Run each time the card's clip starts or resumes. The server refuses "listened" with 400 for an
// item still marked new: then a new item is marked read instead; anything else reloads the list.
void recordingListened(state::Container& c, RecordingKind kind, const QString& id, bool isNew,
                       ActionHooks hooks = {});

} // namespace kivo::inbox
