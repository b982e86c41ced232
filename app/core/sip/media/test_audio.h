#pragma once
// The test mode's microphone and loudspeaker: a generated tone or a WAV file instead of the
// input device, and a WAV file instead of the output device, so calls run without a sound card.
#include "wav_file.h"

#include <gst/gst.h>

#include <QByteArray>
#include <functional>
#include <memory>

namespace kivo::media {

// A live sine tone.
GstElement* makeToneSource(double hz, double volume);

// Plays the file in a loop, in real time (paced against the pipeline clock).
GstElement* makeWavSource(std::shared_ptr<const PcmAudio> audio);

// A sink bin taking raw audio; every buffer, as 16-bit mono PCM at `rate`, reaches onPcm on the
// Qt event loop.
GstElement* makeRecordSink(int rate, std::function<void(const QByteArray&)> onPcm);

} // namespace kivo::media
