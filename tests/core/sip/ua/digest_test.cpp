/*
 * Feeds challenge texts through parseChallenge and answerDigest and compares the results with
 * known values. The client nonce and the count are passed in rather than generated, so the same
 * input gives the same response each time.
 */
#include "core/sip/ua/digest.h"

#include <gtest/gtest.h>

using namespace kivo::sip;

TEST(Digest, Rfc2617ExampleGivesItsPublishedResponse)
{
    const auto c = parseChallenge(R"(Digest realm="testrealm@host.com", qop="auth,auth-int", nonce="dcd98b7102dd2f0e8b11d0f600bfb0c093", opaque="5ccc069c403ebaf9f0171e9517f40e41")");
    ASSERT_TRUE(c);
    const auto a = answerDigest(*c, DigestInput{"Mufasa", "Circle Of Life", "GET", "/dir/index.html", {}, "0a4f113b", 1});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->response, "6629fae49393a05397450978507c4ef1");
    EXPECT_TRUE(a->header.contains("nc=00000001"));
    // The challenge offers auth and auth-int; the comma in the expected text makes sure that plain
    // auth was chosen.
    EXPECT_TRUE(a->header.contains("qop=auth,"));
    EXPECT_TRUE(a->header.contains(R"(opaque="5ccc069c403ebaf9f0171e9517f40e41")"));
}

TEST(Digest, Rfc7616Sha256ExampleGivesItsPublishedResponse)
{
    const auto c = parseChallenge(R"(Digest realm="http-auth@example.org", qop="auth, auth-int", algorithm=SHA-256, nonce="7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v", opaque="FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS")");
    ASSERT_TRUE(c);
    // The algorithm comes from the challenge alone. The password differs from the one above in the
    // case of one letter, which changes the hash.
    const auto a = answerDigest(*c, DigestInput{"Mufasa", "Circle of Life", "GET", "/dir/index.html", {},
                                       "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ", 1});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->response, "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1");
}

TEST(Digest, WithoutQopUsesTheOldForm)
{
    const auto c = parseChallenge(R"(Digest realm="r", nonce="n")");
    const auto a = answerDigest(*c, DigestInput{"u", "p", "REGISTER", "sip:d", {}, "c", 1});
    ASSERT_TRUE(a);
    // The client nonce passed in must stay out of the header when the challenge names no qop.
    EXPECT_FALSE(a->header.contains("qop"));
    EXPECT_FALSE(a->header.contains("cnonce"));
}

TEST(Digest, RefusesWhatItCannotAnswer)
{
    // Parsing succeeds for each of these; the refusal comes from the answer step, for another
    // scheme, a missing realm, an unknown algorithm or an unknown qop.
    for (const char* text : {R"(Basic realm="r")", R"(Digest nonce="n")", R"(Digest realm="r", nonce="n", algorithm=SHA-512)",
             R"(Digest realm="r", nonce="n", qop="other")"}) {
        const auto c = parseChallenge(text);
        ASSERT_TRUE(c) << text;
        EXPECT_FALSE(answerDigest(*c, DigestInput{"u", "p", "REGISTER", "sip:d", {}, "c", 1})) << text;
    }
}
