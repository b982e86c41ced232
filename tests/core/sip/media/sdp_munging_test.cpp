/*
 * Feeds literal session descriptions to the SDP rewriting and reading functions and checks the
 * text or the codec that comes back. Many tests are tables whose loop prints the row's name on a
 * failure. A rewritten SDP is often handed to a reading function, such as firstSupportedCodec, so
 * that writers and readers have to agree on the same text. The tests share only a constant offer
 * and a small builder, so they can run in any order.
 */
#include "core/sip/media/sdp_munging.h"
#include "core/sip/ua/sdp_direction.h"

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

// The session text goes in before the media line and must bring its own line ends, as in
// "a=recvonly\r\n". The media line and each attribute are passed bare and get theirs here. With no
// session text the result has neither a session-level direction nor a c= line.
QString sdpWith(const QString& mline, const QStringList& attributes, const QString& session = {})
{
    QString s = QStringLiteral("v=0\r\no=- 1 1 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n") + session + mline + QStringLiteral("\r\n");
    for (const QString& a : attributes)
        s += a + QStringLiteral("\r\n");
    return s;
}

// A codec is written as name, payload type, clock rate and the payload type of its telephone
// events, with -1 where there are none.
TEST(SdpMunging, FirstSupportedCodecTakesTheFirstFormatWeKnowAndItsEventType)
{
    struct Row {
        const char* name;
        QString sdp;
        std::optional<sdp::Codec> expected;
    };
    // Events belong to a codec only at its own clock rate. The shared offer has 101 at 48000 and
    // 100 at 8000, so Opus at 48000 gets 101. Where G729 comes first it is passed over, and type 8
    // is PCMA by its static number, without a map.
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

// A direction may stand at session level, at media level, at both or nowhere. Whatever the input
// had, one direction line must remain, and the other attributes must survive.
TEST(SdpMunging, DirectionIsSetOnTheAudioLineAlone)
{
    struct Row {
        const char* name;
        QString sdp;
        MediaDirection direction;
    };
    const Row rows[] = {
        {"media level replaced", sdpWith("m=audio 1 RTP/AVP 0", {"a=sendrecv", "a=mid:audio0"}), MediaDirection::SendOnly},
        {"session level dropped", sdpWith("m=audio 1 RTP/AVP 0", {"a=mid:audio0"}, "a=recvonly\r\n"), MediaDirection::SendOnly},
        {"both levels", sdpWith("m=audio 1 RTP/AVP 0", {"a=mid:audio0", "a=inactive"}, "a=sendonly\r\n"),
         MediaDirection::SendRecv},
        {"none yet", sdpWith("m=audio 1 RTP/AVP 0", {"a=mid:audio0"}), MediaDirection::Inactive},
        {"webrtcbin's offer", kOffer, MediaDirection::RecvOnly},
    };
    // All four directions are counted, not just the wanted one, so an old line left beside the new
    // one brings the count to 2 and fails the row.
    const QStringList all{"a=sendrecv", "a=sendonly", "a=recvonly", "a=inactive"};
    for (const Row& row : rows) {
        const QString out = sdp::withDirection(row.sdp, row.direction);
        // Read back with the direction parser of the SIP side, so both parts of the program must
        // understand the line in the same way.
        EXPECT_EQ(kivo::sip::sdpDirection(out.toUtf8()), row.direction) << row.name;
        int lines = 0;
        for (const QString& d : all)
            lines += int(out.count(d + QStringLiteral("\r\n")));
        EXPECT_EQ(lines, 1) << row.name << "\n" << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("a=mid:audio0\r\n"))) << row.name;
    }
    // With no audio line there is nothing to set, and the text must come back identical, with even
    // the video's own direction untouched.
    const QString video = sdpWith("m=video 1 RTP/AVP 96", {"a=rtpmap:96 VP8/90000", "a=sendrecv"});
    EXPECT_EQ(sdp::withDirection(video, MediaDirection::Inactive), video) << "no audio: left alone";
}

// Each clock rate among the offered codecs needs an event type of its own. New types are numbered
// from 101 up past those in use, unless the call has already agreed on one for that rate.
TEST(SdpMunging, TelephoneEventsAreAddedPerClockRateOnFreeTypes)
{
    struct Row {
        const char* name;
        QString sdp;
        QString mline;        // the audio line afterwards
        QStringList added;    // lines that must be there afterwards
        std::optional<sdp::Codec> first;
        std::optional<sdp::Codec> agreed = std::nullopt; // earlier in the call
    };
    // In the first row 101 is taken by red, so 48000 gets 102 and 8000 gets 103, in the order in
    // which the codecs bring up their rates. In the re-offer row the agreed 100 is used again
    // instead of 101. In the last row the agreed 100 went with 48000, so it does not bind the 8000
    // events, which get 101.
    const Row rows[] = {
        {"a type per rate, skipping taken ones",
         sdpWith("m=audio 1 RTP/AVP 111 0 101", {"a=rtpmap:111 opus/48000/2", "a=rtpmap:101 red/48000"}),
         "m=audio 1 RTP/AVP 111 0 101 102 103",
         {"a=rtpmap:102 telephone-event/48000\r\na=fmtp:102 0-15", "a=rtpmap:103 telephone-event/8000\r\na=fmtp:103 0-15"},
         sdp::Codec{"OPUS", 111, 48000, 102}},
        {"only the rate without one",
         sdpWith("m=audio 1 RTP/AVP 0 8 100", {"a=rtpmap:100 telephone-event/8000", "a=fmtp:100 0-15"}),
         "m=audio 1 RTP/AVP 0 8 100", {}, sdp::Codec{"PCMU", 0, 8000, 100}},
        {"static types need no rtpmap to count", sdpWith("m=audio 1 RTP/AVP 8", {}), "m=audio 1 RTP/AVP 8 101",
         {"a=rtpmap:101 telephone-event/8000\r\na=fmtp:101 0-15"}, sdp::Codec{"PCMA", 8, 8000, 101}},
        {"a re-offer keeps the type agreed on", sdpWith("m=audio 1 RTP/AVP 0", {}), "m=audio 1 RTP/AVP 0 100",
         {"a=rtpmap:100 telephone-event/8000\r\na=fmtp:100 0-15"}, sdp::Codec{"PCMU", 0, 8000, 100},
         sdp::Codec{"PCMU", 0, 8000, 100}},
        {"unless that type is taken now", sdpWith("m=audio 1 RTP/AVP 0 100", {"a=rtpmap:100 red/8000"}),
         "m=audio 1 RTP/AVP 0 100 101", {"a=rtpmap:101 telephone-event/8000\r\na=fmtp:101 0-15"},
         sdp::Codec{"PCMU", 0, 8000, 101}, sdp::Codec{"PCMU", 0, 8000, 100}},
        {"an agreed type of another rate is no reason", sdpWith("m=audio 1 RTP/AVP 8", {}), "m=audio 1 RTP/AVP 8 101",
         {"a=rtpmap:101 telephone-event/8000\r\na=fmtp:101 0-15"}, sdp::Codec{"PCMA", 8, 8000, 101},
         sdp::Codec{"OPUS", 111, 48000, 100}},
    };
    for (const Row& row : rows) {
        const QString out = sdp::withTelephoneEvents(row.sdp, row.agreed);
        EXPECT_TRUE(out.contains(row.mline + QStringLiteral("\r\n"))) << row.name << "\n" << out.toStdString();
        // An added entry holds the rtpmap and its fmtp in one string, so the two lines must also
        // be adjacent and in that order.
        for (const QString& line : row.added)
            EXPECT_TRUE(out.contains(line + QStringLiteral("\r\n"))) << row.name << ": " << line.toStdString();
        // The new events must be found by the reader too: the fourth member of the expected codec
        // is the type just added.
        EXPECT_EQ(sdp::firstSupportedCodec(out), row.first) << row.name;
        // A row that adds nothing demands more than an unchanged media line: the whole text must
        // stay as it was.
        if (row.added.isEmpty()) {
            EXPECT_EQ(out, row.sdp) << row.name;
        }
    }
    EXPECT_EQ(sdp::withTelephoneEvents(kOffer), kOffer); // both rates already have one
}

// The answer names a single codec, plus its event type if it has one. Maps and feedback lines of
// dropped types have to go with them, while attributes not tied to a type, such as mid and
// rtcp-mux, stay.
TEST(SdpMunging, AnswerKeepsOneCodecAndItsEventsWithTheirMaps)
{
    struct Row {
        const char* name;
        QString sdp;
        sdp::Codec codec;
        QString mline;
        QStringList present;
        QStringList absent;
    };
    // In the first row the offer maps type 100 but has no fmtp for it, so that line must be added.
    // The trailing space in "a=rtpmap:8 " keeps the check from matching a longer number that
    // starts with 8. Opus is written with "/2" although the row's codec gives no channel count.
    // PCMU in the last row gets no map, as type 0 is static.
    const Row rows[] = {
        {"G.711 out of webrtcbin's offer", kOffer, sdp::Codec{"PCMU", 0, 8000, 100}, "m=audio 9 UDP/TLS/RTP/SAVPF 0 100",
         {"a=rtpmap:100 TELEPHONE-EVENT/8000", "a=fmtp:100 0-15", "a=mid:audio0", "a=rtcp-mux"},
         {"a=rtpmap:111", "a=rtcp-fb:111", "a=rtpmap:101", "a=rtpmap:8 "}},
        {"events written back into webrtcbin's answer",
         sdpWith("m=audio 9 UDP/TLS/RTP/SAVPF 111", {"a=rtpmap:111 OPUS/48000/2", "a=mid:audio0"}),
         sdp::Codec{"OPUS", 111, 48000, 101}, "m=audio 9 UDP/TLS/RTP/SAVPF 111 101",
         {"a=rtpmap:101 telephone-event/48000\r\na=fmtp:101 0-15", "a=rtpmap:111 OPUS/48000/2"}, {}},
        {"a missing map for a dynamic type", sdpWith("m=audio 9 RTP/AVP 111 0", {}), sdp::Codec{"OPUS", 111, 48000, -1},
         "m=audio 9 RTP/AVP 111", {"a=rtpmap:111 OPUS/48000/2"}, {"telephone-event", "a=fmtp"}},
        {"no events asked, none kept",
         sdpWith("m=audio 9 RTP/AVP 0 100", {"a=rtpmap:100 telephone-event/8000", "a=fmtp:100 0-15"}),
         sdp::Codec{"PCMU", 0, 8000, -1}, "m=audio 9 RTP/AVP 0", {}, {"a=rtpmap", "a=fmtp"}},
    };
    for (const Row& row : rows) {
        const QString out = sdp::withOnlyCodec(row.sdp, row.codec);
        EXPECT_TRUE(out.contains(row.mline + QStringLiteral("\r\n"))) << row.name << "\n" << out.toStdString();
        for (const QString& p : row.present)
            EXPECT_TRUE(out.contains(p)) << row.name << ": " << p.toStdString();
        for (const QString& a : row.absent)
            EXPECT_FALSE(out.contains(a)) << row.name << ": " << a.toStdString();
        // Reading the result must give back exactly the codec that was asked for, including -1
        // when no events were wanted.
        EXPECT_EQ(sdp::firstSupportedCodec(out), row.codec) << row.name;
    }
}

// Adding a codec must neither displace the far end's first choice nor reuse a payload type that
// the SDP already lists.
TEST(SdpMunging, CurrentCodecIsAddedOnlyWhereItsTypeIsFree)
{
    const QString pcmuOnly = sdpWith("m=audio 9 UDP/TLS/RTP/SAVPF 0 100", {"a=rtpmap:100 telephone-event/8000"});
    const QString with = sdp::withCodecAdded(pcmuOnly, sdp::Codec{"OPUS", 111, 48000, 101});
    // The line end right after 111 matters: it shows that Opus went last and that its event type
    // 101 was not listed along with it.
    EXPECT_TRUE(with.contains(QStringLiteral("m=audio 9 UDP/TLS/RTP/SAVPF 0 100 111\r\n")));
    EXPECT_TRUE(with.contains(QStringLiteral("a=rtpmap:111 OPUS/48000/2\r\n")));
    EXPECT_EQ(sdp::firstSupportedCodec(with)->name, QStringLiteral("PCMU")); // the far end's choice stays first
    // Type 111 is now in the list, so a second call changes nothing. The next check is the same
    // case for PCMU, whose type 0 the offer already has.
    EXPECT_EQ(sdp::withCodecAdded(with, sdp::Codec{"OPUS", 111, 48000, 101}), with);
    EXPECT_EQ(sdp::withCodecAdded(kOffer, sdp::Codec{"PCMU", 0, 8000, 100}), kOffer);
}

TEST(SdpMunging, CandidatesAreAddedOnceFilteredAndChooseTheDefaultAddress)
{
    // One entry carries the "a=" prefix and the others do not, and the last repeats the first.
    // Four strings must therefore become three candidate lines.
    const QStringList gathered{
        QStringLiteral("candidate:1 1 UDP 2015363327 127.0.0.1 5000 typ host"),
        QStringLiteral("a=candidate:2 1 UDP 1677729535 198.51.100.7 6000 typ srflx raddr 127.0.0.1 rport 5000"),
        QStringLiteral("candidate:3 1 UDP 505413887 203.0.113.9 7000 typ relay raddr 198.51.100.7 rport 6000"),
        QStringLiteral("candidate:1 1 UDP 2015363327 127.0.0.1 5000 typ host"),
    };
    const QString with = sdp::withCandidates(kOffer, gathered);
    EXPECT_EQ(sdp::candidateTypes(with), QStringList({"host", "srflx", "relay"}));
    EXPECT_EQ(with.count(QStringLiteral("a=end-of-candidates")), 1);
    // Adding the same list again must change nothing, so neither a candidate nor the end marker is
    // doubled when gathering results are applied twice.
    EXPECT_EQ(sdp::withCandidates(with, gathered), with);

    // The types given are those to remove, so naming the other three leaves just the relay
    // candidate.
    const QString relayOnly = sdp::withoutCandidateTypes(with, {"host", "srflx", "prflx"});
    EXPECT_EQ(sdp::candidateTypes(relayOnly), QStringList({"relay"}));

    const QString def = sdp::withDefaultCandidate(with);
    EXPECT_TRUE(def.contains(QStringLiteral("m=audio 7000 UDP/TLS/RTP/SAVPF")));
    EXPECT_TRUE(def.contains(QStringLiteral("c=IN IP4 203.0.113.9\r\n")));
    EXPECT_FALSE(def.contains(QStringLiteral("c=IN IP4 0.0.0.0")));
    EXPECT_EQ(sdp::withDefaultCandidate(kOffer), kOffer); // no candidates: unchanged
}

// Only the session id and version of the o= line are replaced, here by 42 and 7. The user name and
// the address stay, as the second row shows with jdoe and an IPv6 address. The ice-options line
// goes, the BUNDLE group remains.
TEST(SdpMunging, OriginIsOursAndTrickleIsNotAdvertised)
{
    struct Row {
        const char* name;
        QString sdp;
        QString origin; // the o= line afterwards
    };
    const Row rows[] = {
        {"webrtcbin's offer", kOffer, "o=- 42 7 IN IP4 0.0.0.0"},
        {"a far end's own origin",
         QString(kOffer).replace("o=- 4693973355305315538 0 IN IP4 0.0.0.0", "o=jdoe 2890844526 2890842807 IN IP6 ::1"),
         "o=jdoe 42 7 IN IP6 ::1"},
    };
    for (const Row& row : rows) {
        const QString out = sdp::withOrigin(row.sdp, 42, 7);
        EXPECT_TRUE(out.contains(row.origin + QStringLiteral("\r\n"))) << row.name << "\n" << out.toStdString();
        EXPECT_EQ(out.count(QStringLiteral("o=")), 1) << row.name;
        EXPECT_FALSE(out.contains(QStringLiteral("trickle"))) << row.name;
        EXPECT_TRUE(out.contains(QStringLiteral("a=group:BUNDLE audio0\r\n"))) << row.name;
    }
    // a version of 2^64-1 still prints whole
    EXPECT_TRUE(sdp::withOrigin(kOffer, 1, ~quint64(0)).contains(QStringLiteral("o=- 1 18446744073709551615 IN IP4")));

    // Without the origin, two descriptions that differ only in version, 7 and 8 here, compare
    // equal, while a changed direction still shows. This lets a caller tell a real change from a
    // new version number.
    const QString out = sdp::withOrigin(kOffer, 42, 7);
    EXPECT_EQ(sdp::withoutOrigin(out), sdp::withoutOrigin(sdp::withOrigin(kOffer, 42, 8)));
    EXPECT_NE(sdp::withoutOrigin(out), sdp::withoutOrigin(sdp::withDirection(out, MediaDirection::SendOnly)));
}

// The key identifies the transport and not the media: holding a call alters the direction but must
// leave the key alone.
TEST(SdpMunging, TransportKeyChangesWithIceCredentialsOrFingerprint)
{
    const QString key = sdp::transportKey(kOffer);
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(sdp::transportKey(sdp::withDirection(kOffer, MediaDirection::SendOnly)), key);
    // replace() edits its string in place, so each check works on a fresh copy of the constant
    // offer.
    EXPECT_NE(sdp::transportKey(QString(kOffer).replace("nU6g2ftm", "other")), key);
    EXPECT_NE(sdp::transportKey(QString(kOffer).replace("04:6C:F1", "04:6C:F2")), key);
}

} // namespace

TEST(SdpMunging, MediaAttributesComeAfterTheConnectionLine)
{
    // webrtcbin writes the direction before c=; a relay that parses strictly refuses that.
    for (MediaDirection d : {MediaDirection::SendRecv, MediaDirection::SendOnly, MediaDirection::Inactive}) {
        // Splitting into lines lets the test check the position of c=, which a plain contains()
        // would miss. In the offer a=sendrecv stands between m= and c=.
        const QStringList lines = sdp::withDirection(kOffer, d).split(QStringLiteral("\r\n"));
        const qsizetype m = lines.indexOf(QStringLiteral("m=audio 9 UDP/TLS/RTP/SAVPF 111 0 8 101 100"));
        // Stop when the media line is not found: indexOf gives -1 then, and m + 1 would quietly
        // point at the first line.
        ASSERT_GE(m, 0);
        EXPECT_EQ(lines.value(m + 1), QStringLiteral("c=IN IP4 0.0.0.0")) << int(d);
    }
    // This SDP has no c= line at either level, so one must be created, directly below the media
    // line and ahead of the attributes. The port goes from 9 to 40000, that of the only candidate.
    const QString noConnection = sdpWith("m=audio 9 UDP/TLS/RTP/SAVPF 0", {"a=sendrecv", "a=candidate:1 1 UDP 2015363327 127.0.0.1 40000 typ host"});
    const QStringList lines = sdp::withDefaultCandidate(noConnection).split(QStringLiteral("\r\n"));
    const qsizetype m = lines.indexOf(QStringLiteral("m=audio 40000 UDP/TLS/RTP/SAVPF 0"));
    ASSERT_GE(m, 0);
    EXPECT_EQ(lines.value(m + 1), QStringLiteral("c=IN IP4 127.0.0.1"));
}

// The caps are compared as one string joined with semicolons, so their order counts as much as
// their numbers.
TEST(SdpMunging, CodecPreferencesKeepTheNumbersTheSdpGave)
{
    const QString opus = QStringLiteral("application/x-rtp,media=audio,encoding-name=OPUS,payload=%1,clock-rate=48000,"
                                        "encoding-params=(string)2");
    const QString pcmu = QStringLiteral("application/x-rtp,media=audio,encoding-name=PCMU,payload=0,clock-rate=8000");
    const QString pcma = QStringLiteral("application/x-rtp,media=audio,encoding-name=PCMA,payload=8,clock-rate=8000");
    const QString events = QStringLiteral("application/x-rtp,media=audio,encoding-name=TELEPHONE-EVENT,payload=%1,clock-rate=%2");
    const QString head = QStringLiteral("v=0\r\no=- 1 1 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n");
    // Codecs the SDP lists come first, in its order and with its numbers; those it lacks follow.
    // In the last row 111 belongs to G722, so Opus moves to 96, and PCMA leads because the SDP
    // starts with 8. Its 100 is kept for events at 8000, and 101 is still free for those at 48000.
    // An empty SDP gives the default numbers.
    const struct {
        const char* name;
        QString sdp;
        QStringList caps;
    } rows[] = {
        {"ours", {}, {opus.arg(111), pcmu, pcma, events.arg(101).arg(48000), events.arg(100).arg(8000)}},
        {"a phone's own numbers",
         head + QStringLiteral("m=audio 9 UDP/TLS/RTP/SAVPF 96 0 97\r\na=rtpmap:96 opus/48000/2\r\na=rtpmap:97 telephone-event/48000\r\n"),
         {opus.arg(96), pcmu, pcma, events.arg(97).arg(48000), events.arg(100).arg(8000)}},
        {"our numbers taken by others",
         head + QStringLiteral("m=audio 9 UDP/TLS/RTP/SAVPF 8 111 100\r\na=rtpmap:111 G722/8000\r\n"
                               "a=rtpmap:100 telephone-event/8000\r\n"),
         {pcma, opus.arg(96), pcmu, events.arg(100).arg(8000), events.arg(101).arg(48000)}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(sdp::codecPreferences(r.sdp).toStdString(), r.caps.join(QLatin1Char(';')).toStdString()) << r.name;
}

// The function returns the reason as text, and an empty string means the SDP can be used. Each row
// breaks one requirement of an otherwise good offer, so the reason must name that one.
TEST(SdpMunging, OnlyIceWithDtlsSrtpCanCarryACall)
{
    EXPECT_EQ(sdp::transportProblem(kOffer), QString());
    const struct {
        const char* from;
        const char* to;
        const char* why;
    } broken[] = {
        {"UDP/TLS/RTP/SAVPF", "RTP/AVP", "RTP/AVP"},
        {"a=ice-ufrag:nU6g2ftm\r\n", "", "ICE"},
        {"a=fingerprint:sha-256 04:6C:F1\r\n", "", "fingerprint"},
        {"m=audio", "m=video", "no audio"},
    };
    for (const auto& b : broken) {
        const QString sdp = QString(kOffer).replace(QString::fromLatin1(b.from), QString::fromLatin1(b.to));
        EXPECT_TRUE(sdp::transportProblem(sdp).contains(QLatin1String(b.why))) << b.from << ": " << sdp::transportProblem(sdp).toStdString();
    }
}
