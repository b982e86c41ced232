/*
 * Checks the readers for single header values: URIs, name and address pairs, digest challenges,
 * CSeq and plain numbers. Each returns an optional that is empty when the text is refused, so the
 * tests look both at the parts read and at which inputs give nothing.
 */
#include "core/sip/ua/sip_headers.h"

#include <gtest/gtest.h>

using namespace kivo::sip;

TEST(SipUri, SplitsSipUris)
{
    // A port of 0 means none was written. Parameters keep their leading semicolon, and a semicolon
    // before the @ belongs to the user part instead. The password is left out of the user: bob:pw
    // gives bob.
    const struct {
        const char* text;
        const char* user;
        const char* host;
        int port;
        const char* params;
    } cases[] = {
        {"sip:alice@example.com", "alice", "example.com", 0, ""},
        {"sips:bob:pw@10.0.0.1:5061;transport=ws;lr", "bob", "10.0.0.1", 5061, ";transport=ws;lr"},
        {"sip:user;par=u%40example.net@example.com", "user;par=u%40example.net", "example.com", 0, ""},
        {"sip:[::1]:5060;ob", "", "[::1]", 5060, ";ob"},
        {"SIP:x@h.invalid;alias=127.0.0.1~5060~5", "x", "h.invalid", 0, ";alias=127.0.0.1~5060~5"},
    };
    for (const auto& c : cases) {
        const auto u = parseUri(c.text);
        ASSERT_TRUE(u) << c.text;
        EXPECT_EQ(u->user, c.user) << c.text;
        EXPECT_EQ(u->host, c.host) << c.text;
        EXPECT_EQ(u->port, c.port) << c.text;
        EXPECT_EQ(u->params.toBytes(), c.params) << c.text;
    }
    EXPECT_EQ(parseUri("sip:%2B98912@d")->userDecoded(), QStringLiteral("+98912"));
    EXPECT_EQ(parseUri("tel:+123")->scheme, "tel");
    // The port 99999 is above 65535, and a scheme has to start with a letter, which rules out
    // 1sip.
    for (const char* bad : {"", "nocolon", "sip:", "sip:a@", "sip:a@h:99999", "sip:a b@h", "1sip:x"})
        EXPECT_FALSE(parseUri(bad)) << bad;
}

TEST(NameAddr, ReadsDisplayNamesAndParameters)
{
    // Parameter names are looked up without regard to case, and writing the value back restores
    // the escapes that reading removed.
    auto a = parseNameAddr(R"("Bob \"B\"" <sip:bob@x;transport=ws>;tag=abc;expires=60)");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->displayName, QStringLiteral("Bob \"B\""));
    EXPECT_EQ(a->uri, "sip:bob@x;transport=ws");
    EXPECT_EQ(a->params.value("TAG"), "abc");
    EXPECT_EQ(a->toBytes(), R"("Bob \"B\"" <sip:bob@x;transport=ws>;tag=abc;expires=60)");

    // Without angle brackets, what follows the semicolon belongs to the header and not to the URI.
    a = parseNameAddr("sip:carol@x ; tag = 7");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->uri, "sip:carol@x");
    EXPECT_EQ(a->params.value("tag"), "7");

    // The quotes are stripped, and the angle brackets inside them do not start another address.
    a = parseNameAddr(R"(<sip:a@b>;+sip.instance="<urn:uuid:1>";reg-id=1)");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->params.value("+sip.instance"), "<urn:uuid:1>");

    for (const char* bad : {R"("open <sip:a@b>)", "Two, Words <sip:a@b>", "< sip:a@b >", "sip:a@b?x=y",
             "<sip:a@b>;;", "<sip:a@b", "nothing"})
        EXPECT_FALSE(parseNameAddr(bad)) << bad;
}

TEST(Challenge, ReadsDigestChallenges)
{
    // Commas separate parameters only outside quotes, so the nonce stays whole. Values keep their
    // case, as TRUE shows.
    const auto c = parseChallenge(R"(Digest realm="127.0.0.1", nonce="ab,c", qop="auth,auth-int", algorithm=MD5, stale=TRUE)");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->scheme, "Digest");
    EXPECT_EQ(c->params.value("nonce"), "ab,c");
    EXPECT_EQ(c->params.value("qop"), "auth,auth-int");
    EXPECT_EQ(c->params.value("stale"), "TRUE");
}

TEST(CSeqAndNumbers, RejectOverlargeValues)
{
    // The largest CSeq accepted is 2^31 - 1; one more is refused, though it would still fit the
    // unsigned field.
    EXPECT_EQ(parseCSeq("2147483647 INVITE")->number, 2147483647u);
    EXPECT_FALSE(parseCSeq("2147483648 INVITE"));
    EXPECT_FALSE(parseCSeq("-1 INVITE"));
    EXPECT_FALSE(parseCSeq("1"));
    EXPECT_FALSE(parseNumber("256", 255));
    // Blanks around the number and leading zeros are dropped, and the second argument is the
    // largest value allowed.
    EXPECT_EQ(*parseNumber(" 0070 ", 255), 70u);
}
