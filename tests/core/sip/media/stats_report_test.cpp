/*
 * Builds statistics structures by hand in the shape GStreamer delivers them and checks the list of
 * maps made from them. The conversion comes first; the other functions then edit that list in
 * place, adding audio levels, totals of streams that have ended and senders missing from the
 * reply. Helpers look up one report by id or sum a counter over all reports of a type. No pipeline
 * runs, but GStreamer must be initialised before a structure is built, and each test frees the
 * structures it creates.
 */
#include "core/sip/media/gst_runtime.h"
#include "core/sip/media/stats_report.h"

#include <gst/webrtc/webrtc.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kivo::media;

namespace {

// The caller owns the result until it passes it to add().
GstStructure* stat(GstWebRTCStatsType type, const char* id)
{
    return gst_structure_new("stat", "type", GST_TYPE_WEBRTC_STATS_TYPE, type, "id", G_TYPE_STRING, id, nullptr);
}

// Takes over s. Setting the field stores a copy under the structure's own id, so s is freed here
// and every field must be set on it before this call.
void add(GstStructure* all, GstStructure* s)
{
    gst_structure_set(all, gst_structure_get_string(s, "id"), GST_TYPE_STRUCTURE, s, nullptr);
    gst_structure_free(s);
}

// The pointer refers to an element of the given list, so it is good only while that list lives and
// is not changed. An unknown id gives null.
const QVariantMap* find(const StatsReports& reports, const QString& id)
{
    for (const QVariantMap& r : reports)
        if (r.value("id") == id)
            return &r;
    return nullptr;
}

// A get-stats reply the way webrtcbin 1.22 shapes it, quirks included.
GstStructure* webrtcbinReply()
{
    // Must come before the first structure is made. The caller has to free the one returned.
    gst::ensureInit();
    GstStructure* all = gst_structure_new_empty("application/x-webrtc-stats");
    GstStructure* in = stat(GST_WEBRTC_STATS_INBOUND_RTP, "rtp-inbound-1");
    // The loss count sits in a nested structure, not beside the packet count. The guint64 casts
    // here and below are needed because the values pass through variable arguments: a plain int
    // would be read with the wrong width.
    GstStructure* jb = gst_structure_new("application/x-rtp-jitterbuffer-stats", "num-lost", G_TYPE_UINT64, guint64(3),
                                         nullptr);
    // The nested structure is copied into the report, which is why jb is freed separately
    // afterwards.
    gst_structure_set(in, "packets-received", G_TYPE_UINT64, guint64(120), "bytes-received", G_TYPE_UINT64,
                      guint64(9000), "jitter", G_TYPE_DOUBLE, 0.004, "gst-rtpjitterbuffer-stats", GST_TYPE_STRUCTURE,
                      jb, nullptr);
    gst_structure_free(jb);
    add(all, in);
    GstStructure* remote = stat(GST_WEBRTC_STATS_REMOTE_INBOUND_RTP, "rtp-remote-inbound-1");
    gst_structure_set(remote, "round-trip-time", G_TYPE_DOUBLE, 0.08, "fraction-lost", G_TYPE_DOUBLE, 0.25, nullptr);
    add(all, remote);
    GstStructure* out = stat(GST_WEBRTC_STATS_OUTBOUND_RTP, "rtp-outbound-1");
    gst_structure_set(out, "bytes-sent", G_TYPE_UINT64, guint64(8000), nullptr);
    add(all, out);
    // the local candidate is typed remote, and the other way round
    add(all, stat(GST_WEBRTC_STATS_REMOTE_CANDIDATE, "ice-candidate-local_1_127.0.0.1_5000"));
    add(all, stat(GST_WEBRTC_STATS_LOCAL_CANDIDATE, "ice-candidate-remote_1_127.0.0.1_6000"));
    add(all, stat(GST_WEBRTC_STATS_CANDIDATE_PAIR, "pair-selected"));
    add(all, stat(GST_WEBRTC_STATS_CANDIDATE_PAIR, "pair-other"));
    // The pairs themselves do not say which is in use. Only the transport names the selected one,
    // and the nominated flag has to be derived from that.
    GstStructure* transport = stat(GST_WEBRTC_STATS_TRANSPORT, "transport-1");
    gst_structure_set(transport, "selected-candidate-pair-id", G_TYPE_STRING, "pair-selected", nullptr);
    add(all, transport);
    return all;
}

TEST(StatsReport, WebrtcbinReplyTakesTheStandardShape)
{
    GstStructure* reply = webrtcbinReply();
    const StatsReports reports = reportsFromStructure(reply);
    // The reports hold their own values, so the reply can be freed before they are read.
    gst_structure_free(reply);
    // Three RTP streams, two candidates, two pairs and the transport make eight.
    ASSERT_EQ(reports.size(), 8);

    const QVariantMap* in = find(reports, "rtp-inbound-1");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->value("type"), "inbound-rtp");
    // The reply has no kind field: the conversion supplies it for RTP streams, but not for
    // candidate pairs, as the last check shows.
    EXPECT_EQ(in->value("kind"), "audio");
    EXPECT_EQ(in->value("packetsReceived").toLongLong(), 120);
    EXPECT_EQ(in->value("bytesReceived").toLongLong(), 9000);
    EXPECT_DOUBLE_EQ(in->value("jitter").toDouble(), 0.004);
    EXPECT_EQ(in->value("packetsLost").toLongLong(), 3); // from the jitter buffer

    const QVariantMap* remote = find(reports, "rtp-remote-inbound-1");
    EXPECT_EQ(remote->value("type"), "remote-inbound-rtp");
    EXPECT_DOUBLE_EQ(remote->value("roundTripTime").toDouble(), 0.08);
    EXPECT_DOUBLE_EQ(remote->value("fractionLost").toDouble(), 0.25);
    EXPECT_EQ(find(reports, "rtp-outbound-1")->value("bytesSent").toLongLong(), 8000);

    // The type must agree with the id, although the reply states the opposite type for both
    // candidates.
    EXPECT_EQ(find(reports, "ice-candidate-local_1_127.0.0.1_5000")->value("type"), "local-candidate");
    EXPECT_EQ(find(reports, "ice-candidate-remote_1_127.0.0.1_6000")->value("type"), "remote-candidate");
    EXPECT_EQ(find(reports, "pair-selected")->value("nominated"), true);
    EXPECT_EQ(find(reports, "pair-other")->value("nominated"), false);
    EXPECT_FALSE(find(reports, "pair-selected")->contains("kind"));
}

TEST(StatsReport, MeasuredLevelsBecomeAudioLevels)
{
    GstStructure* reply = webrtcbinReply();
    StatsReports reports = reportsFromStructure(reply);
    gst_structure_free(reply);
    addAudioLevels(reports, -20.0, -6.0206);
    EXPECT_NEAR(find(reports, "rtp-inbound-1")->value("audioLevel").toDouble(), 0.1, 1e-9);
    const QVariantMap* source = find(reports, "media-source-audio");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->value("type"), "media-source");
    EXPECT_EQ(source->value("kind"), "audio");
    EXPECT_NEAR(source->value("audioLevel").toDouble(), 0.5, 1e-4);

    // A null structure gives an empty list, and without measured levels no source report is added
    // to it.
    StatsReports none = reportsFromStructure(nullptr);
    addAudioLevels(none, std::nullopt, std::nullopt);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(linearLevel(-INFINITY), 0.0); // level reports silence as -inf dB
    // 6 dB would be an amplitude of about 2, so the result is capped at full scale.
    EXPECT_EQ(linearLevel(6.0), 1.0);
}

// The id joins type and SSRC, as in "outbound-rtp_1", so streams of one type stay distinct. A
// counter not passed is absent from the map rather than zero.
QVariantMap stream(const char* type, qint64 ssrc, std::initializer_list<std::pair<const char*, qint64>> counts)
{
    QVariantMap r{{"type", QString::fromLatin1(type)}, {"kind", "audio"}, {"ssrc", ssrc},
                  {"id", QStringLiteral("%1_%2").arg(QString::fromLatin1(type)).arg(ssrc)}};
    for (const auto& [key, value] : counts)
        r.insert(QString::fromLatin1(key), value);
    return r;
}

// Summing over the reports leaves open which of them carries the counts of ended streams. A
// missing counter adds 0.
qint64 total(const StatsReports& reports, const char* type, const char* key)
{
    qint64 sum = 0;
    for (const QVariantMap& r : reports)
        if (r.value("type") == QLatin1String(type))
            sum += r.value(QLatin1String(key)).toLongLong();
    return sum;
}

// Each row is one read of the statistics during one call, in order, and the totals the call
// shows after it.
TEST(StatsReport, CountersSurviveStreamsThatEnd)
{
    struct Read {
        const char* name;
        StatsReports reports;
        qint64 sent, sentBytes, received, lost;
    };
    // Counters of one SSRC replace each other and those of different SSRCs add up. In the third
    // read SSRC 1 is gone with 120 packets and SSRC 2 stands at 50, giving 170. In the last, SSRC
    // 3 adds 30 for 200, while receiving gives 110 + 5 + 20 = 135: the earlier 3 of SSRC 9 is part
    // of its 20. Reads without a sending stream must still show 170.
    const QList<Read> reads{
        {"the first streams", {stream("outbound-rtp", 1, {{"packetsSent", 100}, {"bytesSent", 8000}}),
                               stream("inbound-rtp", 7, {{"packetsReceived", 90}, {"bytesReceived", 7000}, {"packetsLost", 1}})},
         100, 8000, 90, 1},
        {"a codec change: a new sending SSRC, the old one still listed",
         {stream("outbound-rtp", 1, {{"packetsSent", 120}, {"bytesSent", 9600}}),
          stream("outbound-rtp", 2, {{"packetsSent", 10}, {"bytesSent", 800}}),
          stream("inbound-rtp", 7, {{"packetsReceived", 110}, {"bytesReceived", 8000}, {"packetsLost", 1}})},
         130, 10400, 110, 1},
        {"the old sending SSRC is gone and the far end sends under a new one",
         {stream("outbound-rtp", 2, {{"packetsSent", 50}, {"bytesSent", 4000}}),
          stream("inbound-rtp", 8, {{"packetsReceived", 5}, {"bytesReceived", 400}, {"packetsLost", 0}})},
         170, 13600, 115, 1},
        {"a restarted pipeline reports nothing sent yet",
         {stream("inbound-rtp", 9, {{"packetsReceived", 3}, {"bytesReceived", 300}})},
         170, 13600, 118, 1},
        {"nothing reported at all", {}, 170, 13600, 118, 1},
        {"the new pipeline's streams add to what went before",
         {stream("outbound-rtp", 3, {{"packetsSent", 30}, {"bytesSent", 2400}}),
          stream("inbound-rtp", 9, {{"packetsReceived", 20}, {"bytesReceived", 2000}, {"packetsLost", 2}})},
         200, 16000, 135, 3},
    };
    // One object for all reads, since it remembers the earlier ones; the order of the rows
    // therefore matters.
    StreamTotals totals;
    for (const Read& read : reads) {
        // carry() changes the list in place, so it works on a copy of the constant row.
        StatsReports reports = read.reports;
        totals.carry(reports);
        EXPECT_EQ(total(reports, "outbound-rtp", "packetsSent"), read.sent) << read.name;
        EXPECT_EQ(total(reports, "outbound-rtp", "bytesSent"), read.sentBytes) << read.name;
        EXPECT_EQ(total(reports, "inbound-rtp", "packetsReceived"), read.received) << read.name;
        EXPECT_EQ(total(reports, "inbound-rtp", "packetsLost"), read.lost) << read.name;
    }
}

// webrtcbin leaves a stream sent under an SSRC of no description out; the RTP session's own
// sources fill it in, once each, and only those that sent.
TEST(StatsReport, SendingSourcesOfTheSessionAreReported)
{
    gst::ensureInit();
    auto source = [](guint ssrc, bool internal, guint64 packets) {
        return gst_structure_new("application/x-rtp-source-stats", "ssrc", G_TYPE_UINT, ssrc, "internal",
                                 G_TYPE_BOOLEAN, internal, "packets-sent", G_TYPE_UINT64, packets, "octets-sent",
                                 G_TYPE_UINT64, packets * 80, nullptr);
    };
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GValueArray* array = g_value_array_new(0);
    // SSRC 1 is already reported, 2 is the missing sender, 3 has sent nothing, and 7 is not
    // internal, so it belongs to the far end. Only 2 may be added.
    for (GstStructure* s : {source(1, true, 100), source(2, true, 40), source(3, true, 0), source(7, false, 0)}) {
        GValue v = G_VALUE_INIT;
        g_value_init(&v, GST_TYPE_STRUCTURE);
        // The value takes over the structure, the array appends a copy, and unsetting the value
        // then frees the original.
        g_value_take_boxed(&v, s);
        g_value_array_append(array, &v);
        g_value_unset(&v);
    }
    GstStructure* session = gst_structure_new_empty("application/x-rtp-session-stats");
    gst_structure_set(session, "source-stats", G_TYPE_VALUE_ARRAY, array, nullptr);
    // The session structure holds its own copy of the array by now.
    g_value_array_free(array);
    G_GNUC_END_IGNORE_DEPRECATIONS

    StatsReports reports{stream("outbound-rtp", 1, {{"packetsSent", 100}, {"bytesSent", 8000}})};
    addSendingSources(reports, session);
    gst_structure_free(session);
    ASSERT_EQ(reports.size(), 2) << "the reported one stays as it is; the idle and the far end's are no streams of ours";
    EXPECT_EQ(reports[1].value("type"), "outbound-rtp");
    EXPECT_EQ(reports[1].value("ssrc").toLongLong(), 2);
    EXPECT_EQ(reports[1].value("packetsSent").toLongLong(), 40);
    // 40 packets of 80 octets each; octets-sent becomes bytesSent.
    EXPECT_EQ(reports[1].value("bytesSent").toLongLong(), 3200);
    StatsReports none;
    addSendingSources(none, nullptr);
    EXPECT_TRUE(none.isEmpty());
}

} // namespace
