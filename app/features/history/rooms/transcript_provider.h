#pragma once
// The transcript of a call or a conference recording, fetched again while the server works on
// it (see transcriptPollInterval) for as long as a view watches it.
#include "core/api/transcript.h"
#include "core/state/container.h"

#include <QString>
#include <optional>
#include <utility>

namespace kivo::history {

// (kind, id): kind "call" with a call id, or "conference" with a room recording's id.
using TranscriptKey = std::pair<QString, QString>;

// None while signed out; a failed fetch is the value's error and is not polled.
extern const state::Family<TranscriptKey, state::AsyncProvider<std::optional<api::Transcript>>> transcriptProvider;

// Asks the server to transcribe, then fetches the transcript's new state; `done` gets the
// failure's message, or an empty text.
void requestTranscript(state::Container& container, const TranscriptKey& key, std::function<void(QString)> done);

} // namespace kivo::history
