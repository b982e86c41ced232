#pragma once
// Statistics reports in the shape of the W3C WebRTC statistics: one map per report with "type",
// "id", "kind" and camelCase keys ("packetsReceived", "roundTripTime", "audioLevel", ...).
#include <gst/gst.h>

#include <QList>
#include <QVariantMap>
#include <optional>

namespace kivo::media {

using StatsReports = QList<QVariantMap>;

// Converts webrtcbin's get-stats reply. Fixes what 1.22 reports oddly: local and remote
// candidates carry each other's type, and the selected candidate pair is not marked nominated.
StatsReports reportsFromStructure(const GstStructure* stats);

// webrtcbin measures no audio level; we measure it with level elements (rms in dB) and add it:
// "audioLevel" on each audio inbound-rtp report, and one "media-source" report for the
// microphone. A missing level adds nothing.
void addAudioLevels(StatsReports& reports, std::optional<double> remoteRmsDb, std::optional<double> localRmsDb);

// dBov to the linear 0..1 scale of "audioLevel".
double linearLevel(double rmsDb);

} // namespace kivo::media
