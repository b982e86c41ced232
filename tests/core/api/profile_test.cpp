/*
 * Reads sample profiles with PhoneProfile::fromJson and checks the result, then tests the caller
 * ID rules that decide what is dialled. One full object covers the nested parts, small ones show
 * the defaults, and broken ones show that a defect deep inside a line fails the whole profile, not
 * just that line. The caller ID tests build their values directly and need no JSON.
 */
#include "core/api/profile.h"
#include "core/api/json_read.h"
#include "json_fixture.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace kivo::api;
using namespace Qt::Literals::StringLiterals;

namespace {

// Tests count on details of this object, such as its number of top-level keys and the missing
// "sip" of the second line, so an edit here can change their expected values.
const char* const fullProfile = R"({
  "token": "secret-token",
  "extra": {"kept": true},
  "user": {"username": "sara", "displayName": "Sara", "avatarVersion": 4},
  "device": {"id": "dev-1", "name": "Laptop"},
  "tenant": {"name": "Acme", "language": "fa", "branding": {"accentColor": "#112233"}},
  "lines": [
    {"id": 1, "extension": "101", "number": "0219100", "label": "Office", "trunk": null, "aliases": [5, "x"],
     "callerIds": [{"number": "0219100", "prefix": "*71", "label": "Sales", "aliasOf": "0219999"}, {"number": "0219101"}],
     "sip": {"wssUrl": "wss://sip.example/ws", "domain": "example", "username": "101", "password": "pw",
             "displayName": "Sara", "iceServers": [{"urls": ["turn:a", "turn:b"], "username": "u", "credential": "c", "port": 3478, "tcp": true}]}},
    {"id": 2, "extension": "150", "label": null}
  ]
})";

TEST(PhoneProfile, ReadsEveryFieldAndKeepsTheObjectWithoutTheToken)
{
    const PhoneProfile p = PhoneProfile::fromJson(obj(fullProfile));
    EXPECT_EQ(p.username, u"sara"_s);
    EXPECT_EQ(p.displayName, u"Sara"_s);
    EXPECT_EQ(p.avatarVersion, 4);
    EXPECT_EQ(p.deviceName, u"Laptop"_s);
    EXPECT_EQ(p.tenantName, u"Acme"_s);
    EXPECT_EQ(p.language, u"fa"_s);
    EXPECT_EQ(p.accentColor, u"#112233"_s);
    ASSERT_EQ(p.lines.size(), 2);
    EXPECT_FALSE(p.json.contains("token"_L1));
    EXPECT_TRUE(p.json.contains("extra"_L1));
    // The input has six top-level keys: token, extra, user, device, tenant and lines. Taking out
    // the token leaves five.
    EXPECT_EQ(p.json.size(), 5);

    const PhoneLine& l = p.lines[0];
    EXPECT_EQ(l.id, 1);
    // The number comes first when a line has one, ahead of both the label "Office" and the
    // extension.
    EXPECT_EQ(l.shown(), u"0219100"_s);
    ASSERT_EQ(l.callerIds.size(), 2);
    EXPECT_EQ(l.callerIds[0].prefix, u"*71"_s);
    EXPECT_EQ(l.callerIds[0].aliasOf, u"0219999"_s);
    // A missing prefix reads as empty text, but a missing label as no value, so callers can tell
    // an absent label from an empty one.
    EXPECT_EQ(l.callerIds[1].prefix, QString());
    EXPECT_FALSE(l.callerIds[1].label.has_value());
    ASSERT_TRUE(l.account.has_value());
    const auto& a = *l.account;
    EXPECT_EQ(a.wssUrl, u"wss://sip.example/ws"_s);
    EXPECT_EQ(a.domain, u"example"_s);
    EXPECT_EQ(a.username, u"101"_s);
    EXPECT_EQ(a.password, u"pw"_s);
    EXPECT_EQ(a.displayName, u"Sara"_s);
    // A list keeps its first element; numbers and booleans become text.
    const IceServerEntry server{{u"credential"_s, u"c"_s}, {u"port"_s, u"3478"_s}, {u"tcp"_s, u"true"_s},
                                {u"urls"_s, u"turn:a"_s}, {u"username"_s, u"u"_s}};
    // Compares whole entries, so a key too many or too few fails as well as a wrong value.
    EXPECT_EQ(a.iceServers, QList<IceServerEntry>{server});

    // The second line has no account: listed, shown by its extension, not registrable.
    EXPECT_FALSE(p.lines[1].account.has_value());
    EXPECT_EQ(p.lines[1].shown(), u"150"_s);
    // A line's label sent as null becomes empty text, unlike the optional label of a caller ID.
    EXPECT_EQ(p.lines[1].label, QString());
    ASSERT_EQ(p.registrable().size(), 1);
    EXPECT_EQ(p.registrable()[0].id, 1);
}

TEST(PhoneProfile, OptionalPartsTakeTheirDefaults)
{
    // The flags say whether a tenant name and an accent colour should be present. A tenant without
    // branding is valid and simply has no colour.
    struct Case {
        const char* json;
        bool tenant, accent;
    } cases[] = {
        {R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}})", false, false},
        {R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}, "tenant": {"name": "T"}, "lines": null})", true, false},
        {R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}, "tenant": {"name": "T", "branding": {"accentColor": "#fff"}}})", true, true},
    };
    for (const Case& c : cases) {
        const PhoneProfile p = PhoneProfile::fromJson(obj(c.json));
        EXPECT_EQ(p.tenantName.has_value(), c.tenant) << c.json;
        EXPECT_FALSE(p.language.has_value()) << c.json;
        EXPECT_EQ(p.accentColor.has_value(), c.accent) << c.json;
        EXPECT_EQ(p.avatarVersion, 0);
        // Missing lines and an explicit null both give an empty list.
        EXPECT_TRUE(p.lines.isEmpty());
        EXPECT_TRUE(p.registrable().isEmpty());
    }
}

TEST(PhoneProfile, BrokenObjectsFailTheWholeRead)
{
    // The later rows break a line: an entry that is no object, an id as text, no extension, a
    // caller ID without a number, a sip object without a password, and an ICE server with an empty
    // urls list or given as bare text. An empty urls list fails because its first element is the
    // one kept.
    const char* const broken[] = {
        R"({"device": {"id": "d", "name": "n"}})",                                                   // no user
        R"({"user": {"username": "a"}, "device": {"id": "d", "name": "n"}})",                        // no displayName
        R"({"user": {"username": "a", "displayName": "A"}, "device": {"name": "n"}})",               // device without id
        R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": 7, "name": "n"}})",      // id not text
        R"({"user": {"username": "a", "displayName": "A", "avatarVersion": "2"}, "device": {"id": "d", "name": "n"}})",
        R"({"user": {"username": "a", "displayName": "A", "avatarVersion": 2.5}, "device": {"id": "d", "name": "n"}})",
        R"({"user": "a", "device": {"id": "d", "name": "n"}})",
        R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}, "tenant": "Acme"})",
        R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}, "lines": [7]})",
        R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}, "lines": [{"id": "1", "extension": "1"}]})",
        R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}, "lines": [{"id": 1}]})",
        R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}, "lines": [{"id": 1, "extension": "1", "callerIds": [{"prefix": "*7"}]}]})",
        R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}, "lines": [{"id": 1, "extension": "1", "sip": {"wssUrl": "w", "domain": "d", "username": "u"}}]})",
        R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}, "lines": [{"id": 1, "extension": "1", "sip": {"wssUrl": "w", "domain": "d", "username": "u", "password": "p", "iceServers": [{"urls": []}]}}]})",
        R"({"user": {"username": "a", "displayName": "A"}, "device": {"id": "d", "name": "n"}, "lines": [{"id": 1, "extension": "1", "sip": {"wssUrl": "w", "domain": "d", "username": "u", "password": "p", "iceServers": ["stun:x"]}}]})",
    };
    for (const char* json : broken)
        EXPECT_THROW(PhoneProfile::fromJson(obj(json)), FormatError) << json;
}

TEST(CallerId, DialTargetPutsThePrefixOnlyBeforeNationalNumbers)
{
    const CallerId plain{u"021"_s, {}, {}, {}};
    const CallerId sales{u"021"_s, u"*71"_s, {}, {}};
    struct Case {
        // A reference, so plain and sales must be declared before the table and outlive it.
        const CallerId& id;
        QString number, expected;
    } cases[] = {
        {plain, u"09121234567"_s, u"09121234567"_s},
        {sales, u"09121234567"_s, u"*7109121234567"_s},
        {sales, u"989121234567"_s, u"*71989121234567"_s},
        {sales, u"+989121234567"_s, u"*71+989121234567"_s},
        {sales, u"101"_s, u"101"_s},
        {sales, u"0912 123 4567"_s, u"0912 123 4567"_s},
        {sales, u"0912-123-4567"_s, u"0912-123-4567"_s},
        {sales, u"0912123456"_s, u"0912123456"_s},
        {sales, u"091212345678"_s, u"091212345678"_s},
        {sales, u"00121234567"_s, u"00121234567"_s},
        {sales, u"۰۹۱۲۱۲۳۴۵۶۷"_s, u"۰۹۱۲۱۲۳۴۵۶۷"_s},
    };
    // The 11 digits of 09121234567 get the prefix; one digit fewer or more, or a second leading 0,
    // does not. The form starting with 98 has 12 digits and gets it with or without a plus, which
    // stays in place after the prefix. A number that gets no prefix comes back as typed, with its
    // spaces, dashes or Persian digits.
    for (const Case& c : cases)
        EXPECT_EQ(c.id.dialTarget(c.number), c.expected) << c.number.toStdString();
}

TEST(CallerId, DigitsKeepsOnlyAsciiDigits)
{
    EXPECT_EQ(CallerId::digits(u"+98 (912) 123-45"_s), u"9891212345"_s);
    // Persian and Arabic digits are digits in Unicode too, so a check such as QChar::isDigit would
    // let them through; the filter has to test for 0 to 9.
    EXPECT_EQ(CallerId::digits(u"۰۹۱۲"_s), QString());
    EXPECT_EQ(CallerId::digits(u"٠١٢"_s), QString());
}

} // namespace
