#include "core/api/json_read.h"
#include "core/api/kivo_api.h"
#include "core/api/provisioning_link.h"
#include "core/net/http_exchange.h"
#include "json_fixture.h"

#include <gtest/gtest.h>

using namespace kivo::api;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(NormalizeServer, MakesABaseAddress)
{
    struct Case {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"  kivo.example  ", "https://kivo.example"},
        {"kivo.example:8443/admin?x=1#top", "https://kivo.example:8443"},
        {"HTTPS://Kivo.Example/", "https://kivo.example"},
        {"https://user:secret@kivo.example/path", "https://kivo.example"},
        {"http://127.0.0.1:8480/", "http://127.0.0.1:8480"},
        {"http://127.8.9.10", "http://127.8.9.10"},
        {"http://localhost:9000/x", "http://localhost:9000"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"https://[2001:db8::1]:8443", "https://[2001:db8::1]:8443"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KivoApi::normalizeServer(QString::fromUtf8(c.typed)), QString::fromUtf8(c.expected)) << c.typed;
}

TEST(KivoApiAddress, TheTokenGoesOnlyToTheOwnServer)
{
    struct Row {
        const char* address;
        const char* server;
        bool own;
    };
    const Row rows[] = {
        {"https://pbx.example.com/api/phone/avatars/a?v=1", "https://pbx.example.com", true},
        {"https://PBX.example.com:443/api/phone/avatars/a?v=1", "https://pbx.example.com", true},
        {"https://pbx.example.com:8443/x", "https://pbx.example.com", false},
        {"https://evil.example.com/x", "https://pbx.example.com", false},
        {"http://pbx.example.com/x", "https://pbx.example.com", false},
        {"http://pbx.example.com/x", "http://pbx.example.com", false},
        {"http://127.0.0.1:8080/x", "http://127.0.0.1:8080", true},
        {"http://localhost:8080/x", "http://localhost:8080", true},
        {"http://127.0.0.1:8081/x", "http://127.0.0.1:8080", false},
        {"http://localhost:8080/x", "http://127.0.0.1:8080", false},
        {"ftp://pbx.example.com/x", "ftp://pbx.example.com", false},
        {"/api/phone/avatars/a", "https://pbx.example.com", false},
    };
    for (const Row& r : rows) {
        const KivoApi api(QString::fromLatin1(r.server), u"token"_s);
        EXPECT_EQ(api.isOwnAddress(QUrl(QString::fromLatin1(r.address))), r.own) << r.address << " on " << r.server;
    }
}

TEST(NormalizeServer, RefusesAddressesItCannotUseSafely)
{
    const QString invalid = u"That server address is not valid."_s;
    // Cleartext to another machine is refused in words that say so.
    const QString httpsOnly = u"Kivo connects to servers only over https, so that your sign-in is never sent in the clear. "
                              "Use the server's https address."_s;
    const struct {
        const char* typed;
        const QString& why;
    } refused[] = {
        {"", invalid}, {"   ", invalid}, {"http://kivo.example", httpsOnly}, {"http://10.0.0.5:8080", httpsOnly},
        {"http://128.0.0.1", httpsOnly}, {"ftp://kivo.example", invalid}, {"https://", invalid},
        {"https://kivo.example:99999", invalid}, {"https://kivo example", invalid}, {"http://localhost.evil.example", httpsOnly},
    };
    for (const auto& r : refused) {
        try {
            KivoApi::normalizeServer(QString::fromUtf8(r.typed));
            ADD_FAILURE() << "accepted " << r.typed;
        } catch (const AddressError& e) {
            EXPECT_EQ(e.message(), r.why) << r.typed;
        }
    }
}

TEST(ProvisioningLink, Parse)
{
    struct Case {
        const char* text;
        std::optional<std::pair<const char*, const char*>> expected;
    } cases[] = {
        {"kivo://provision?server=https%3A%2F%2Fkivo.example&code=123456", std::pair{"https://kivo.example", "123456"}},
        {"  KIVO://Provision?code=12+34&server=s&other=1 ", std::pair{"s", "12 34"}},
        {"kivo://provision?server=s&code=", std::pair{"s", ""}},
        {"kivo://provision?server=s&code=%D8%A7", std::pair{"s", "ا"}},
        {"kivo://provision?code=1", std::nullopt},
        {"kivo://provision?server=s", std::nullopt},
        {"kivo://other?server=s&code=1", std::nullopt},
        {"https://provision?server=s&code=1", std::nullopt},
        {"123456", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto link = ProvisioningLink::tryParse(QString::fromUtf8(c.text));
        ASSERT_EQ(link.has_value(), c.expected.has_value()) << c.text;
        if (link) {
            EXPECT_EQ(link->server, QString::fromUtf8(c.expected->first)) << c.text;
            EXPECT_EQ(link->code, QString::fromUtf8(c.expected->second)) << c.text;
        }
    }
}

TEST(ProvisioningLink, WrittenLinksReadBack)
{
    const ProvisioningLink link{u"https://kivo.example:8443"_s, u"a b&c=d+é"_s};
    const auto back = ProvisioningLink::tryParse(link.toText());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->server, link.server);
    EXPECT_EQ(back->code, link.code);
}

TEST(KivoApiAddresses, PicturesAndAudioPathsEncodeServerValues)
{
    KivoApi api(u"https://kivo.example"_s, u"t"_s);
    EXPECT_EQ(api.avatarUrl(u"sara ahmadi"_s, 3), u"https://kivo.example/api/phone/avatars/sara%20ahmadi?v=3"_s);
    EXPECT_EQ(api.avatarUrl(u"a/b"_s, 0), u"https://kivo.example/api/phone/avatars/a%2Fb?v=0"_s);
    EXPECT_EQ(KivoApi::recordingAudioPath(u"1765.5"_s, u"in"_s), u"/api/phone/recordings/1765.5/in"_s);
    EXPECT_EQ(KivoApi::roomRecordingAudioPath(u"r/1"_s, u"x y"_s), u"/api/phone/rooms/r%2F1/recordings/x%20y"_s);
    EXPECT_EQ(KivoApi::voicemailAudioPath(u"../x"_s), u"/api/phone/voicemails/..%2Fx/audio"_s);
    EXPECT_EQ(KivoApi::voicemailGreetingAudioPath(u"default"_s, u"10 1"_s, u"unavail"_s),
              u"/api/phone/voicemail-greetings/default/10%201/unavail/audio"_s);
    EXPECT_EQ(KivoApi::feedbackAudioPath(u"f?1"_s), u"/api/phone/feedback/f%3F1/audio"_s);
}

} // namespace

namespace {

// A streamed request goes only to a path of the client's own server: a target that would move
// the address elsewhere is refused before anything is sent.
TEST(KivoApiAddresses, StreamsGoOnlyToPathsOfTheServer)
{
    const KivoApi api(u"https://kivo.invalid"_s, u"t"_s);
    struct Row {
        const char* target;
        bool sent;
    };
    const Row rows[] = {
        {"/api/phone/recordings/1/mix", true},
        {"/api/phone/x?y=1&z=a%20b", true},
        {"@elsewhere.example/api/phone/events", false},
        {":8443/api/phone/events", false},
        {"api/phone/events", false},
        {"", false},
    };
    for (const Row& r : rows) {
        KivoApi::StreamRequest request;
        request.target = QString::fromLatin1(r.target);
        EXPECT_EQ(api.stream(request) != nullptr, r.sent) << r.target;
    }
}

} // namespace
