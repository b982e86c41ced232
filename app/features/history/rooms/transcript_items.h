#pragma once
// A transcript as the transcript views show it in QML: its lines with their speakers, its
// summary's action items, and the voices a host names (and may have turned off).
#include "transcript_rules.h"

#include "core/api/transcript.h"

#include <QVariantList>
#include <QVariantMap>

namespace kivo::history {

// The host's voices, [{id, name, number, you, heard}], as the rules take them.
QList<KnownVoice> knownVoices(const QVariantList& voices);
// Whether the host turned the voice of `key` off (never for a voice it does not know).
bool voiceMuted(const QVariantList& voices, const QString& key);
VoiceOf voiceOfFor(const QList<KnownVoice>& known);

// {index, name, number, you, time, text, rtl, muted}: the name is "You" for the user's own
// voice, digits localised; `time` is the start as m:ss.
QVariantMap lineItem(const api::Transcript& transcript, int index, const QList<KnownVoice>& known,
                     const QVariantList& voices);
// [{who, what, time, at, rtl}]: `time` empty and `at` -1 for an item without a time.
QVariantList actionItems(const api::Transcript& transcript);

} // namespace kivo::history
