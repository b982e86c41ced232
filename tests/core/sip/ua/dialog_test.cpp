/*
 * Checks the rules a call's signalling depends on, from message text to the values read back.
 * Dialogs are built from a parsed INVITE, as caller or callee, and the requests they make are
 * compared for target, route, tags and sequence number. The SDP tests read a direction from a
 * description and then combine directions for answers, agreements and offers. The last test reads
 * the status line that reports how a transferred call went.
 */
#include "core/sip/ua/dialog.h"
#include "core/sip/ua/sdp_direction.h"
#include "core/sip/ua/sip_parser.h"

#include <gtest/gtest.h>

using namespace kivo::sip;

namespace {

// A parse failure is recorded with its error and an empty message is returned, so the test goes on
// to its own checks instead of reading a missing value.
SipMessage parse(const QByteArray& raw)
{
    auto r = parseSipMessage(raw);
    EXPECT_TRUE(r.message) << r.error.toStdString();
    return r.message.value_or(SipMessage{});
}

// Shared by both sides' tests. The caller's tag is at, the To header has no tag yet, and the
// sequence starts at 7.
const QByteArray kInvite = "INVITE sip:bob@b.test SIP/2.0\r\nVia: SIP/2.0/WSS x.invalid;branch=z9hG4bK1\r\n"
                           "From: \"A\" <sip:alice@a.test>;tag=at\r\nTo: <sip:bob@b.test>\r\nCall-ID: c1\r\n"
                           "CSeq: 7 INVITE\r\nContact: <sip:alice@x.invalid;transport=ws>\r\n\r\n";

} // namespace

// The response lists p2 before p1, and the caller must send through p1 first. The target is the
// Contact of the response, with its parameters kept, not the address first dialled.
TEST(Dialog, CallerSideTakesTheRouteSetReversedAndTheContactAsTarget)
{
    const SipMessage ok = parse("SIP/2.0 200 OK\r\nVia: SIP/2.0/WSS x.invalid;branch=z9hG4bK1\r\n"
                                "Record-Route: <sip:p2.test;lr>\r\nRecord-Route: <sip:p1.test;lr>\r\n"
                                "From: \"A\" <sip:alice@a.test>;tag=at\r\nTo: <sip:bob@b.test>;tag=bt\r\nCall-ID: c1\r\n"
                                "CSeq: 7 INVITE\r\nContact: <sip:bob@y.invalid;transport=ws;alias=1~2~5>\r\n\r\n");
    Dialog d = Dialog::asCaller(parse(kInvite), ok);
    const SipMessage bye = d.makeRequest("BYE");
    EXPECT_EQ(bye.requestUri, "sip:bob@y.invalid;transport=ws;alias=1~2~5");
    EXPECT_EQ(bye.headerValues("Route"), (QList<QByteArray>{"<sip:p1.test;lr>", "<sip:p2.test;lr>"}));
    EXPECT_EQ(bye.fromTag(), "at");
    EXPECT_EQ(bye.toTag(), "bt");
    // The INVITE used 7, so the first request in the dialog takes 8.
    EXPECT_EQ(bye.cseq()->number, 8u);
    // An ACK repeats the number of the INVITE it confirms and takes none of its own, so the REFER
    // below gets 9 and not 10.
    EXPECT_EQ(d.makeAck(7).cseq()->method, "ACK");
    EXPECT_EQ(d.makeAck(7).cseq()->number, 7u);
    EXPECT_EQ(d.makeRequest("REFER").cseq()->number, 9u);
}

TEST(Dialog, CalleeSideKeepsTheRouteSetInOrderAndMatchesItsRequests)
{
    SipMessage invite = parse(kInvite);
    // Two routes in one header line must come out as two values, in the order given.
    invite.addHeader("Record-Route", "<sip:p1.test;lr>, <sip:p2.test;lr>");
    Dialog d = Dialog::asCallee(invite, "bt");
    const SipMessage bye = d.makeRequest("BYE");
    EXPECT_EQ(bye.requestUri, "sip:alice@x.invalid;transport=ws");
    EXPECT_EQ(bye.headerValues("Route"), (QList<QByteArray>{"<sip:p1.test;lr>", "<sip:p2.test;lr>"}));
    // The roles swap for the callee: its own tag bt goes in From and the caller's tag at in To.
    EXPECT_EQ(bye.fromTag(), "bt");
    EXPECT_EQ(bye.toTag(), "at");
    EXPECT_EQ(bye.header("From"), "<sip:bob@b.test>;tag=bt");

    SipMessage theirs = parse("BYE sip:bob@y.invalid SIP/2.0\r\nVia: SIP/2.0/WSS x.invalid;branch=z9hG4bK2\r\n"
                              "From: <sip:alice@a.test>;tag=at\r\nTo: <sip:bob@b.test>;tag=bt\r\nCall-ID: c1\r\n"
                              "CSeq: 8 BYE\r\n\r\n");
    // In a request from the other side, From carries the remote tag and To the local one. Changing
    // only the To tag below makes it foreign, though the Call-ID still fits.
    EXPECT_TRUE(d.matches(theirs));
    theirs.setHeader("To", "<sip:bob@b.test>;tag=other");
    EXPECT_FALSE(d.matches(theirs));
}

// A route without the lr parameter marks a strict router, which expects its own address in the
// request URI. The real target then moves to the Route header so that it isn't lost.
TEST(Dialog, StrictRouterGoesInTheRequestUri)
{
    SipMessage invite = parse(kInvite);
    invite.addHeader("Record-Route", "<sip:strict.test>");
    Dialog d = Dialog::asCallee(invite, "bt");
    const SipMessage bye = d.makeRequest("BYE");
    EXPECT_EQ(bye.requestUri, "sip:strict.test");
    EXPECT_EQ(bye.headerValues("Route"), QList<QByteArray>{"<sip:alice@x.invalid;transport=ws>"});
}

TEST(SdpDirection, ReadsAndAnswersHoldDirections)
{
    const QByteArray base = "v=0\r\no=- 1 1 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n";
    // Without a direction line the default is both ways. A session line applies until the audio
    // section has its own, and a line in the video section has no effect on audio.
    EXPECT_EQ(sdpDirection(base + "m=audio 9 RTP/AVP 0\r\n"), MediaDirection::SendRecv);
    EXPECT_EQ(sdpDirection(base + "a=sendonly\r\nm=audio 9 RTP/AVP 0\r\n"), MediaDirection::SendOnly);
    EXPECT_EQ(sdpDirection(base + "a=sendonly\r\nm=audio 9 RTP/AVP 0\r\na=sendrecv\r\n"), MediaDirection::SendRecv);
    EXPECT_EQ(sdpDirection(base + "m=video 9 RTP/AVP 96\r\na=inactive\r\nm=audio 9 RTP/AVP 0\r\na=recvonly\r\n"),
        MediaDirection::RecvOnly);

    // The answer mirrors the offer, then a local hold takes away receiving. An offered SendOnly
    // becomes RecvOnly, and with a local hold nothing is left, so Inactive.
    const struct {
        MediaDirection offered;
        bool localHold;
        MediaDirection answer;
    } answers[] = {
        {MediaDirection::SendRecv, false, MediaDirection::SendRecv},
        {MediaDirection::SendRecv, true, MediaDirection::SendOnly},
        {MediaDirection::SendOnly, false, MediaDirection::RecvOnly},
        {MediaDirection::SendOnly, true, MediaDirection::Inactive},
        {MediaDirection::RecvOnly, false, MediaDirection::SendOnly},
        {MediaDirection::Inactive, false, MediaDirection::Inactive},
    };
    for (const auto& a : answers)
        EXPECT_EQ(answerDirection(a.offered, a.localHold), a.answer);

    using D = MediaDirection;
    // Seen from the local side: it sends only if local sends and remote receives, and receives
    // only if local receives and remote sends. SendOnly on both sides therefore agrees on
    // Inactive.
    const struct {
        D local, remote, agreed;
    } agreements[] = {
        {D::SendRecv, D::SendRecv, D::SendRecv}, {D::SendRecv, D::SendOnly, D::RecvOnly},
        {D::SendRecv, D::RecvOnly, D::SendOnly}, {D::SendRecv, D::Inactive, D::Inactive},
        {D::SendOnly, D::SendRecv, D::SendOnly}, {D::SendOnly, D::SendOnly, D::Inactive},
        {D::Inactive, D::SendRecv, D::Inactive}, {D::RecvOnly, D::SendOnly, D::RecvOnly},
    };
    for (const auto& a : agreements)
        EXPECT_EQ(agreedDirection(a.local, a.remote), a.agreed) << int(a.local) << " " << int(a.remote);
    // The first flag takes away receiving and the second takes away sending; both together leave
    // Inactive.
    EXPECT_EQ(offerDirection(true, false), MediaDirection::SendOnly);
    EXPECT_EQ(offerDirection(true, true), MediaDirection::Inactive);
    EXPECT_EQ(offerDirection(false, true), MediaDirection::RecvOnly);
    EXPECT_EQ(offerDirection(false, false), MediaDirection::SendRecv);
}

TEST(Sipfrag, ReadsTheStatusOfATransferredCall)
{
    EXPECT_EQ(sipfragStatus("SIP/2.0 200 OK\r\n"), qMakePair(200, QStringLiteral("OK")));
    EXPECT_EQ(sipfragStatus("SIP/2.0 100 Trying"), qMakePair(100, QStringLiteral("Trying"))) << "no line end";
    // The fallback of 0 turns an unread status into a failed comparison.
    EXPECT_EQ(sipfragStatus("SIP/2.0 486 Busy Here\r\nVia: x\r\n").value_or(qMakePair(0, QString())).first, 486);
    // The code must have exactly three digits and be at least 100, which rules out 20, 2000 and
    // 099.
    for (const char* bad : {"", "SIP/2.0 20 OK", "HTTP/1.1 200 OK", "SIP/2.0 2000 OK", "SIP/2.0 099 x"})
        EXPECT_FALSE(sipfragStatus(bad)) << bad;
}
