#pragma once
// The test mode's microphone and loudspeaker: a generated tone or a WAV file instead of the
// input device, and a WAV file instead of the output device, so calls run without a sound card.
#include "wav_file.h"

#include <gst/gst.h>

#include <QByteArray>
#include <functional>
#include <memory>

namespace kivo::media {

// Both deliver 20 ms buffers at `rate` (the codec's), as a device does when asked for the format
// we send: the packetiser then takes whole buffers. A resampler in the sending chain would hand
// it a short first buffer, and every packet would wait for the next buffer, 20 ms later.

// A live sine tone.
GstElement* makeToneSource(double hz, double volume, int rate);

// Plays the file in a loop, in real time (paced against the pipeline clock).
GstElement* makeWavSource(std::shared_ptr<const PcmAudio> audio, int rate);

// A sink bin taking raw audio; every buffer, as 16-bit mono PCM at `rate`, reaches onPcm on the
// Qt event loop.
GstElement* makeRecordSink(int rate, std::function<void(const QByteArray&)> onPcm);

} // namespace kivo::media
