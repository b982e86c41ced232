#pragma once
// Statistics reports in the shape of the W3C WebRTC statistics: one map per report with "type",
// "id", "kind" and camelCase keys ("packetsReceived", "roundTripTime", "audioLevel", ...).
#include <gst/gst.h>

#include <QHash>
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

// webrtcbin reports a sent stream only under the SSRC of its last description: a sending chain
// rebuilt in between (a codec change) sends under a new SSRC that it never reports. The RTP
// session's own sources ("source-stats" of its "stats") that sent and are not reported yet are
// added as outbound-rtp reports.
void addSendingSources(StatsReports& reports, const GstStructure* sessionStats);

// The call's counters across every renegotiation: a stream that ends (a sending chain replaced,
// the far end sending under a new SSRC, a restarted pipeline) takes its counts with it, so the
// totals of inbound-rtp (packetsReceived, bytesReceived, packetsLost) and outbound-rtp
// (packetsSent, bytesSent) would fall back. What ended streams counted is kept and added to the
// first report of their direction (one is added when there is none).
class StreamTotals {
public:
    void carry(StatsReports& reports);

private:
    QHash<QString, QVariantMap> m_last; // type and SSRC (or id): the stream's last counters
};

} // namespace kivo::media
