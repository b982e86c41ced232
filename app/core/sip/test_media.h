#pragma once
// Test media for the whole app: KIVO_TEST_MEDIA makes the app's calls speak a tone or a WAV
// file instead of the microphone, write what they hear to a file instead of the speaker, and
// offer loopback ICE candidates, so that window tests can place real calls on a machine with
// no sound card and only a loopback network. Never set in normal use.
//
//   KIVO_TEST_MEDIA="tone:660,record:/tmp/heard.wav,loopback-ice"
#include "core/sip/media/media_engine.h"

#include <QString>
#include <optional>

namespace kivo::sip {

// The options the setting asks for: comma-separated "tone:HZ", "wav:FILE", "record:FILE" and
// "loopback-ice". An empty setting is none; one with an unknown or broken part is an error.
struct TestMedia {
    std::optional<media::EngineOptions> options;
    QString error;
};
TestMedia parseTestMedia(const QString& text);

} // namespace kivo::sip
