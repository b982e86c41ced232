#include "core/sip/media/sdp_munging.h"

#include <gtest/gtest.h>

using namespace kivo::media;
using kivo::sip::MediaDirection;

namespace {

// An offer as webrtcbin writes it, trimmed.
const QString kOffer = QStringLiteral(
    "v=0\r\n"
    "o=- 4693973355305315538 0 IN IP4 0.0.0.0\r\n"
    "s=-\r\n"
    "t=0 0\r\n"
    "a=ice-options:trickle\r\n"
    "a=group:BUNDLE audio0\r\n"
    "m=audio 9 UDP/TLS/RTP/SAVPF 111 0 8 101 100\r\n"
    "a=sendrecv\r\n"
    "c=IN IP4 0.0.0.0\r\n"
    "a=ice-ufrag:nU6g2ftm\r\n"
    "a=ice-pwd:Kf9KvDTsrQTEfhD94BFHAoVI\r\n"
    "a=rtcp-mux\r\n"
    "a=rtpmap:111 OPUS/48000/2\r\n"
    "a=rtcp-fb:111 transport-cc\r\n"
    "a=rtpmap:0 PCMU/8000\r\n"
    "a=rtpmap:8 PCMA/8000\r\n"
    "a=rtpmap:101 TELEPHONE-EVENT/48000\r\n"
    "a=rtpmap:100 TELEPHONE-EVENT/8000\r\n"
    "a=mid:audio0\r\n"
    "a=fingerprint:sha-256 04:6C:F1\r\n");

QString sdpWith(const QString& mline, const QStringList& attributes, const QString& session = {})
{
    QString s = QStringLiteral("v=0\r\no=- 1 1 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n") + session + mline + QStringLiteral("\r\n");
    for (const QString& a : attributes)
        s += a + QStringLiteral("\r\n");
    return s;
}

TEST(SdpMunging, FirstSupportedCodecTakesTheFirstFormatWeKnowAndItsEventType)
{
    struct Row {
        const char* name;
        QString sdp;
        std::optional<sdp::Codec> expected;
    };
    const Row rows[] = {
        {"opus first", kOffer, sdp::Codec{"OPUS", 111, 48000, 101}},
        {"static PCMU needs no rtpmap",
         sdpWith("m=audio 4000 RTP/AVP 0 8 101", {"a=rtpmap:101 telephone-event/8000"}),
         sdp::Codec{"PCMU", 0, 8000, 101}},
        {"unknown codecs are skipped",
         sdpWith("m=audio 4000 RTP/AVP 18 8", {"a=rtpmap:18 G729/8000"}), sdp::Codec{"PCMA", 8, 8000, -1}},
        {"events of another clock rate do not count",
         sdpWith("m=audio 4000 RTP/AVP 0 101", {"a=rtpmap:101 telephone-event/48000"}), sdp::Codec{"PCMU", 0, 8000, -1}},
        {"nothing we can send", sdpWith("m=audio 4000 RTP/AVP 18", {"a=rtpmap:18 G729/8000"}), std::nullopt},
        {"no audio", sdpWith("m=video 4000 RTP/AVP 96", {"a=rtpmap:96 VP8/90000"}), std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(sdp::firstSupportedCodec(row.sdp), row.expected) << row.name;
}

TEST(SdpMunging, DirectionIsReadFromTheMediaThenTheSessionAndReplacedEverywhere)
{
    EXPECT_EQ(sdp::directionOf(kOffer), MediaDirection::SendRecv);
    EXPECT_EQ(sdp::directionOf(sdpWith("m=audio 1 RTP/AVP 0", {"a=inactive"}, "a=sendonly\r\n")), MediaDirection::Inactive);
    EXPECT_EQ(sdp::directionOf(sdpWith("m=audio 1 RTP/AVP 0", {}, "a=sendonly\r\n")), MediaDirection::SendOnly);
    EXPECT_EQ(sdp::directionOf(sdpWith("m=audio 1 RTP/AVP 0", {})), MediaDirection::SendRecv);

    const QString held = sdp::withDirection(sdpWith("m=audio 1 RTP/AVP 0", {"a=sendrecv"}, "a=recvonly\r\n"),
                                            MediaDirection::SendOnly);
    EXPECT_EQ(held.count(QStringLiteral("a=sendonly")), 1);
    EXPECT_FALSE(held.contains(QStringLiteral("a=sendrecv")));
    EXPECT_FALSE(held.contains(QStringLiteral("a=recvonly")));
    EXPECT_EQ(sdp::directionOf(held), MediaDirection::SendOnly);
}

TEST(SdpMunging, AnswerDirectionMirrorsTheOffer)
{
    using D = MediaDirection;
    struct Row {
        D local, remote, expected;
    };
    const Row rows[] = {
        {D::SendRecv, D::SendRecv, D::SendRecv}, {D::SendRecv, D::SendOnly, D::RecvOnly},
        {D::SendRecv, D::RecvOnly, D::SendOnly}, {D::SendRecv, D::Inactive, D::Inactive},
        {D::SendOnly, D::SendRecv, D::SendOnly}, {D::SendOnly, D::SendOnly, D::Inactive},
        {D::Inactive, D::SendRecv, D::Inactive}, {D::RecvOnly, D::SendOnly, D::RecvOnly},
    };
    for (const Row& r : rows)
        EXPECT_EQ(sdp::answerDirection(r.local, r.remote), r.expected) << int(r.local) << " " << int(r.remote);
}

TEST(SdpMunging, TelephoneEventsAreAddedPerClockRateOnFreeTypes)
{
    const QString in = sdpWith("m=audio 1 RTP/AVP 111 0 101", {"a=rtpmap:111 opus/48000/2", "a=rtpmap:101 red/48000"});
    const QString out = sdp::withTelephoneEvents(in);
    EXPECT_TRUE(out.contains(QStringLiteral("m=audio 1 RTP/AVP 111 0 101 102 103\r\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("a=rtpmap:102 telephone-event/48000\r\na=fmtp:102 0-15\r\n")));
    EXPECT_TRUE(out.contains(QStringLiteral("a=rtpmap:103 telephone-event/8000\r\na=fmtp:103 0-15\r\n")));
    EXPECT_EQ(sdp::firstSupportedCodec(out), (sdp::Codec{"OPUS", 111, 48000, 102}));
    EXPECT_EQ(sdp::withTelephoneEvents(kOffer), kOffer); // both rates already have one
}

TEST(SdpMunging, AnswerKeepsOneCodecAndItsEventsWithTheirMaps)
{
    const QString out = sdp::withOnlyCodec(kOffer, sdp::Codec{"PCMU", 0, 8000, 100});
    EXPECT_TRUE(out.contains(QStringLiteral("m=audio 9 UDP/TLS/RTP/SAVPF 0 100\r\n")));
    EXPECT_FALSE(out.contains(QStringLiteral("a=rtpmap:111")));
    EXPECT_FALSE(out.contains(QStringLiteral("a=rtcp-fb:111")));
    EXPECT_FALSE(out.contains(QStringLiteral("a=rtpmap:101")));
    EXPECT_TRUE(out.contains(QStringLiteral("a=rtpmap:100 TELEPHONE-EVENT/8000")));
    EXPECT_TRUE(out.contains(QStringLiteral("a=fmtp:100 0-15")));
    EXPECT_TRUE(out.contains(QStringLiteral("a=mid:audio0"))); // the rest stays

    // webrtcbin's answer often lacks the event format: it is written back in
    const QString bare = sdpWith("m=audio 9 UDP/TLS/RTP/SAVPF 111", {"a=rtpmap:111 OPUS/48000/2", "a=mid:audio0"});
    const QString fixed = sdp::withOnlyCodec(bare, sdp::Codec{"OPUS", 111, 48000, 101});
    EXPECT_TRUE(fixed.contains(QStringLiteral("m=audio 9 UDP/TLS/RTP/SAVPF 111 101\r\n")));
    EXPECT_TRUE(fixed.contains(QStringLiteral("a=rtpmap:101 telephone-event/48000\r\na=fmtp:101 0-15\r\n")));
    EXPECT_EQ(sdp::firstSupportedCodec(fixed), (sdp::Codec{"OPUS", 111, 48000, 101}));
}

TEST(SdpMunging, CurrentCodecIsAddedOnlyWhereItsTypeIsFree)
{
    const QString pcmuOnly = sdpWith("m=audio 9 UDP/TLS/RTP/SAVPF 0 100", {"a=rtpmap:100 telephone-event/8000"});
    const QString with = sdp::withCodecAdded(pcmuOnly, sdp::Codec{"OPUS", 111, 48000, 101});
    EXPECT_TRUE(with.contains(QStringLiteral("m=audio 9 UDP/TLS/RTP/SAVPF 0 100 111\r\n")));
    EXPECT_TRUE(with.contains(QStringLiteral("a=rtpmap:111 OPUS/48000/2\r\n")));
    EXPECT_EQ(sdp::firstSupportedCodec(with)->name, QStringLiteral("PCMU")); // the far end's choice stays first
    EXPECT_EQ(sdp::withCodecAdded(with, sdp::Codec{"OPUS", 111, 48000, 101}), with);
    EXPECT_EQ(sdp::withCodecAdded(kOffer, sdp::Codec{"PCMU", 0, 8000, 100}), kOffer);
}

TEST(SdpMunging, CandidatesAreAddedOnceFilteredAndChooseTheDefaultAddress)
{
    const QStringList gathered{
        QStringLiteral("candidate:1 1 UDP 2015363327 127.0.0.1 5000 typ host"),
        QStringLiteral("a=candidate:2 1 UDP 1677729535 198.51.100.7 6000 typ srflx raddr 127.0.0.1 rport 5000"),
        QStringLiteral("candidate:3 1 UDP 505413887 203.0.113.9 7000 typ relay raddr 198.51.100.7 rport 6000"),
        QStringLiteral("candidate:1 1 UDP 2015363327 127.0.0.1 5000 typ host"),
    };
    const QString with = sdp::withCandidates(kOffer, gathered);
    EXPECT_EQ(sdp::candidateTypes(with), QStringList({"host", "srflx", "relay"}));
    EXPECT_EQ(with.count(QStringLiteral("a=end-of-candidates")), 1);
    EXPECT_EQ(sdp::withCandidates(with, gathered), with);

    const QString relayOnly = sdp::withoutCandidateTypes(with, {"host", "srflx", "prflx"});
    EXPECT_EQ(sdp::candidateTypes(relayOnly), QStringList({"relay"}));

    const QString def = sdp::withDefaultCandidate(with);
    EXPECT_TRUE(def.contains(QStringLiteral("m=audio 7000 UDP/TLS/RTP/SAVPF")));
    EXPECT_TRUE(def.contains(QStringLiteral("c=IN IP4 203.0.113.9\r\n")));
    EXPECT_FALSE(def.contains(QStringLiteral("c=IN IP4 0.0.0.0")));
    EXPECT_EQ(sdp::withDefaultCandidate(kOffer), kOffer); // no candidates: unchanged
}

TEST(SdpMunging, OriginIsOursAndTrickleIsNotAdvertised)
{
    const QString out = sdp::withOrigin(kOffer, 42, 7);
    EXPECT_TRUE(out.contains(QStringLiteral("o=- 42 7 IN IP4 0.0.0.0\r\n")));
    EXPECT_FALSE(out.contains(QStringLiteral("trickle")));
    EXPECT_EQ(sdp::withoutOrigin(out), sdp::withoutOrigin(sdp::withOrigin(kOffer, 42, 8)));
}

TEST(SdpMunging, TransportKeyChangesWithIceCredentialsOrFingerprint)
{
    const QString key = sdp::transportKey(kOffer);
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(sdp::transportKey(sdp::withDirection(kOffer, MediaDirection::SendOnly)), key);
    EXPECT_NE(sdp::transportKey(QString(kOffer).replace("nU6g2ftm", "other")), key);
    EXPECT_NE(sdp::transportKey(QString(kOffer).replace("04:6C:F1", "04:6C:F2")), key);
}

} // namespace

TEST(SdpMunging, MediaAttributesComeAfterTheConnectionLine)
{
    // webrtcbin writes the direction before c=; a relay that parses strictly refuses that.
    for (MediaDirection d : {MediaDirection::SendRecv, MediaDirection::SendOnly, MediaDirection::Inactive}) {
        const QStringList lines = sdp::withDirection(kOffer, d).split(QStringLiteral("\r\n"));
        const qsizetype m = lines.indexOf(QStringLiteral("m=audio 9 UDP/TLS/RTP/SAVPF 111 0 8 101 100"));
        ASSERT_GE(m, 0);
        EXPECT_EQ(lines.value(m + 1), QStringLiteral("c=IN IP4 0.0.0.0")) << int(d);
    }
    const QString noConnection = sdpWith("m=audio 9 UDP/TLS/RTP/SAVPF 0", {"a=sendrecv", "a=candidate:1 1 UDP 2015363327 127.0.0.1 40000 typ host"});
    const QStringList lines = sdp::withDefaultCandidate(noConnection).split(QStringLiteral("\r\n"));
    const qsizetype m = lines.indexOf(QStringLiteral("m=audio 40000 UDP/TLS/RTP/SAVPF 0"));
    ASSERT_GE(m, 0);
    EXPECT_EQ(lines.value(m + 1), QStringLiteral("c=IN IP4 127.0.0.1"));
}
