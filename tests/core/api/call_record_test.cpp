#include "core/api/call_record.h"
#include "core/api/json_read.h"
#include "json_fixture.h"

#include <gtest/gtest.h>

using namespace kivo::api;
using namespace Qt::Literals::StringLiterals;

namespace {

const QSet<QString> own{u"101"_s, u"102"_s};

struct Expect {
    const char* name;
    const char* json;
    CallRecordDirection direction;
    const char* number;
    std::optional<const char*> serviceCode = std::nullopt;
    bool answered = false;
    std::optional<const char*> answeredBy = std::nullopt;
    std::optional<const char*> myExtension = std::nullopt;
    std::optional<const char*> originName = std::nullopt;
};

std::optional<QString> q(std::optional<const char*> s)
{
    return s ? std::optional<QString>(QString::fromUtf8(*s)) : std::nullopt;
}

TEST(CallRecord, DerivesTheUsersViewOfTheCall)
{
    using D = CallRecordDirection;
    const Expect cases[] = {
        {"colleague calls me directly",
         R"({"id": 1, "startedAt": 10, "direction": "internal", "callerNumber": "200", "destinationNumber": "101", "originName": "  Reza  "})",
         D::inbound, "200", {}, false, {}, "101", "Reza"},
        {"anonymous internal call that rang me",
         R"({"id": 1, "startedAt": 10, "direction": "internal", "callerNumber": "Anonymous", "destinationNumber": "600", "rungExtensions": ["102"]})",
         D::inbound, "Anonymous", {}, false, {}, "102"},
        {"I call a colleague",
         R"({"id": 1, "startedAt": 10, "direction": "internal", "callerNumber": "101", "destinationNumber": "200", "originName": "Me"})",
         D::internal, "200", {}, false, {}, "101"},
        {"direction in capitals",
         R"({"id": 1, "startedAt": 10, "direction": "INBOUND", "callerNumber": "0912", "destinationNumber": "101"})",
         D::inbound, "0912", {}, false, {}, "101"},
        {"no direction, no inbound rule",
         R"({"id": 1, "startedAt": 10, "callerNumber": "300", "destinationNumber": "400"})",
         D::internal, "400"},
        {"blank origin name is none",
         R"({"id": 1, "startedAt": 10, "callerNumber": "300", "destinationNumber": "101", "originName": "   "})",
         D::inbound, "300", {}, false, {}, "101"},
        {"service code before a national number",
         R"({"id": 1, "startedAt": 10, "direction": "outbound", "callerNumber": "101", "destinationNumber": "*7109121234567"})",
         D::outbound, "09121234567", "*71", false, {}, "101"},
        {"hash code before +98 number",
         R"({"id": 1, "startedAt": 10, "direction": "outbound", "callerNumber": "101", "destinationNumber": "#5+989121234567"})",
         D::outbound, "+989121234567", "#5", false, {}, "101"},
        {"star code before an extension stays whole",
         R"({"id": 1, "startedAt": 10, "direction": "outbound", "callerNumber": "101", "destinationNumber": "*71200"})",
         D::outbound, "*71200", {}, false, {}, "101"},
        {"no usable number",
         R"({"id": 1, "startedAt": 10, "direction": "outbound"})",
         D::outbound, "Unknown"},
        {"own destination: first other plain number",
         R"({"id": 1, "startedAt": 10, "direction": "outbound", "callerNumber": "500", "destinationNumber": "101", "numbers": ["101", "500", "abc", "+98912"]})",
         D::outbound, "+98912", {}, false, {}, "101"},
        {"own destination, no other number: the caller",
         R"({"id": 1, "startedAt": 10, "direction": "outbound", "callerNumber": "500", "destinationNumber": "101", "numbers": ["101"]})",
         D::outbound, "500", {}, false, {}, "101"},
        {"answered by a colleague (numeric extensions)",
         R"({"id": 1, "startedAt": 10, "direction": "inbound", "callerNumber": "0912", "destinationNumber": "800", "rungExtensions": [101, 300], "answeredBy": [{"extension": 300, "name": " "}, {"extension": 301, "name": " Ali "}], "disposition": "ANSWERED"})",
         D::inbound, "0912", {}, false, "Ali", "101"},
        {"answered by a colleague without names",
         R"({"id": 1, "startedAt": 10, "direction": "inbound", "callerNumber": "0912", "rungExtensions": ["101"], "answeredBy": [{"extension": "300"}, "junk"]})",
         D::inbound, "0912", {}, false, "", "101"},
        {"answered on my own extension (number form)",
         R"({"id": 1, "startedAt": 10, "direction": "inbound", "callerNumber": "0912", "rungExtensions": ["101", "300"], "answeredBy": [{"extension": 101}], "disposition": "answered"})",
         D::inbound, "0912", {}, true, {}, "101"},
        {"outcome answer counts",
         R"({"id": 1, "startedAt": 10, "direction": "outbound", "callerNumber": "101", "destinationNumber": "0912", "outcome": "Answered"})",
         D::outbound, "0912", {}, true, {}, "101"},
        {"outcome no answer in any case never counts",
         R"({"id": 1, "startedAt": 10, "direction": "outbound", "callerNumber": "101", "destinationNumber": "0912", "outcome": "No Answer"})",
         D::outbound, "0912", {}, false, {}, "101"},
        {"my extension found among dialled",
         R"({"id": 1, "startedAt": 10, "direction": "inbound", "callerNumber": "0912", "destinationNumber": "800", "dialedExtensions": [102]})",
         D::inbound, "0912", {}, false, {}, "102"},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.name);
        const CallRecord r = CallRecord::fromJson(obj(c.json), own);
        EXPECT_EQ(r.direction, c.direction);
        EXPECT_EQ(r.number, QString::fromUtf8(c.number));
        EXPECT_EQ(r.serviceCode, q(c.serviceCode));
        EXPECT_EQ(r.answered, c.answered);
        EXPECT_EQ(r.answeredByName, q(c.answeredBy));
        EXPECT_EQ(r.myExtension, q(c.myExtension));
        EXPECT_EQ(r.originName, q(c.originName));
    }
}

TEST(CallRecord, ReadsPlainFieldsAndDefaults)
{
    const CallRecord r = CallRecord::fromJson(
        obj(R"({"id": 1765000001.5, "startedAt": 1700000000.9, "duration": 61.7, "active": true, "outcome": "busy",
               "recordings": ["mix", "in"], "ai": "summary", "roomId": "", "ourNumber": "021", "inboundDid": null})"),
        own);
    EXPECT_EQ(r.id, u"1765000001.5"_s);
    EXPECT_EQ(r.startedAt.toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(r.startedAt.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(r.duration.count(), 61);
    EXPECT_TRUE(r.active);
    EXPECT_EQ(r.outcome, u"BUSY"_s);
    EXPECT_EQ(r.recordings, (QStringList{u"mix"_s, u"in"_s}));
    EXPECT_EQ(r.ai, u"summary"_s);
    EXPECT_FALSE(r.roomId.has_value());
    EXPECT_EQ(r.ourNumber, u"021"_s);
    EXPECT_FALSE(r.inboundDid.has_value());
    EXPECT_FALSE(r.audioPath || r.kindLabel || r.sourceLabel);

    const CallRecord bare = CallRecord::fromJson(obj(R"({"id": "x", "startedAt": 5})"), own);
    EXPECT_EQ(bare.duration.count(), 0);
    EXPECT_FALSE(bare.active);
    EXPECT_TRUE(bare.outcome.isEmpty());
    EXPECT_TRUE(bare.recordings.isEmpty());
}

TEST(CallRecord, AMissingOrNullIdReadsAsNull)
{
    for (const char* json : {R"({"startedAt": 10})", R"({"id": null, "startedAt": 10})"})
        EXPECT_EQ(CallRecord::fromJson(obj(json), own).id, u"null"_s) << json;
}

TEST(CallRecord, BrokenItemsFailTheRead)
{
    const char* const broken[] = {
        R"({"id": 1})",                                  // no startedAt
        R"({"id": 1, "startedAt": "10"})",
        R"({"id": 1, "startedAt": 10, "numbers": [5]})",
        R"({"id": 1, "startedAt": 10, "recordings": ["a", 1]})",
        R"({"id": 1, "startedAt": 10, "duration": "5"})",
        R"({"id": 1, "startedAt": 10, "active": "yes"})",
        R"({"id": 1, "startedAt": 10, "callerNumber": 101})",
        R"({"id": [1], "startedAt": 10})",
    };
    for (const char* json : broken)
        EXPECT_THROW(CallRecord::fromJson(obj(json), own), FormatError) << json;
}

TEST(CallRecord, NotConnectedAndMissed)
{
    struct Case {
        const char* json;
        std::optional<const char*> notConnected;
        bool missed;
    } cases[] = {
        {R"({"id": 1, "startedAt": 1, "direction": "outbound", "outcome": "CONGESTION"})", "failed", false},
        {R"({"id": 1, "startedAt": 1, "direction": "outbound", "outcome": "failed"})", "failed", false},
        {R"({"id": 1, "startedAt": 1, "direction": "outbound", "outcome": "BUSY"})", "busy", false},
        {R"({"id": 1, "startedAt": 1, "direction": "internal", "outcome": "no answer"})", "noAnswer", false},
        {R"({"id": 1, "startedAt": 1, "direction": "outbound", "outcome": "CANCELLED"})", "cancelled", false},
        {R"({"id": 1, "startedAt": 1, "direction": "outbound", "outcome": "BUSY", "active": true})", {}, false},
        {R"({"id": 1, "startedAt": 1, "direction": "outbound", "outcome": "ODD"})", {}, false},
        {R"({"id": 1, "startedAt": 1, "direction": "inbound", "outcome": "NO ANSWER"})", {}, true},
        {R"({"id": 1, "startedAt": 1, "direction": "inbound", "rungExtensions": ["101"], "answeredBy": [{"extension": "300"}]})", {}, false},
    };
    for (const auto& c : cases) {
        const CallRecord r = CallRecord::fromJson(obj(c.json), own);
        EXPECT_EQ(r.notConnected(), q(c.notConnected)) << c.json;
        EXPECT_EQ(r.isMissed(), c.missed) << c.json;
    }
}

} // namespace
