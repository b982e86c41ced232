#include "core/sip/media/gst_runtime.h"
#include "core/sip/media/stats_report.h"

#include <gst/webrtc/webrtc.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace kivo::media;

namespace {

GstStructure* stat(GstWebRTCStatsType type, const char* id)
{
    return gst_structure_new("stat", "type", GST_TYPE_WEBRTC_STATS_TYPE, type, "id", G_TYPE_STRING, id, nullptr);
}

void add(GstStructure* all, GstStructure* s)
{
    gst_structure_set(all, gst_structure_get_string(s, "id"), GST_TYPE_STRUCTURE, s, nullptr);
    gst_structure_free(s);
}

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
    gst::ensureInit();
    GstStructure* all = gst_structure_new_empty("application/x-webrtc-stats");
    GstStructure* in = stat(GST_WEBRTC_STATS_INBOUND_RTP, "rtp-inbound-1");
    GstStructure* jb = gst_structure_new("application/x-rtp-jitterbuffer-stats", "num-lost", G_TYPE_UINT64, guint64(3),
                                         nullptr);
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
    GstStructure* transport = stat(GST_WEBRTC_STATS_TRANSPORT, "transport-1");
    gst_structure_set(transport, "selected-candidate-pair-id", G_TYPE_STRING, "pair-selected", nullptr);
    add(all, transport);
    return all;
}

TEST(StatsReport, WebrtcbinReplyTakesTheStandardShape)
{
    GstStructure* reply = webrtcbinReply();
    const StatsReports reports = reportsFromStructure(reply);
    gst_structure_free(reply);
    ASSERT_EQ(reports.size(), 8);

    const QVariantMap* in = find(reports, "rtp-inbound-1");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->value("type"), "inbound-rtp");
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

    StatsReports none = reportsFromStructure(nullptr);
    addAudioLevels(none, std::nullopt, std::nullopt);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(linearLevel(-INFINITY), 0.0); // level reports silence as -inf dB
    EXPECT_EQ(linearLevel(6.0), 1.0);
}

} // namespace
