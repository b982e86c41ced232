/*
 * These cases pin what a history row derives from a call record: its icon, time text, line tag and
 * sender, and the voicemail that belongs to it. The functions under test take the record together
 * with the profile or voicemail list they need, so the tests build records with fixtures and
 * change one field at a time. Numbers are compared in several spellings throughout, because calls,
 * voicemails and lines need not write the same number alike. The profile and the voicemail list
 * are optional, and a missing one must give no result.
 */
#include "features/history/call_facts.h"

#include "../calls/line_fixtures.h"
#include "history_fixtures.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::history;
using namespace kivo::history::test;
using calls::test::cid;
using calls::test::line;
using calls::test::profileOf;
using namespace std::chrono_literals;

namespace {

// An empty call id makes the match depend on number and time; giving one makes the id decide.
api::Voicemail voicemail(const QString& id, const QString& callerNumber, QDateTime when, const QString& callId = {})
{
    api::Voicemail v;
    v.id = id;
    v.callerNumber = callerNumber;
    v.timestamp = std::move(when);
    v.callId = callId;
    return v;
}

TEST(CallFacts, NumberShapes)
{
    // The two answers are independent. "*1234567" is a service code but too long to look like an
    // extension, and "105" is the reverse. Six characters ("12345*") still pass as an extension,
    // while seven digits ("1234567") do not. A letter or a leading plus rules out both.
    const struct {
        const char* text;
        bool serviceCode;
        bool extensionLike;
    } cases[] = {
        {"*97", true, true}, {"12345*", true, true}, {"105", false, true}, {"1234567", false, false},
        {"", false, false}, {"#21#", true, true}, {"10a", false, false}, {"+98 912 000 1111", false, false},
        {"*1234567", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isServiceCode(QString::fromUtf8(c.text)), c.serviceCode) << c.text;
        EXPECT_EQ(isExtensionLike(QString::fromUtf8(c.text)), c.extensionLike) << c.text;
    }
}

TEST(CallFacts, ServiceCodeNamesKeyCodeAndDialStringLaterWins)
{
    auto code = [](const char* c, const char* dial, const char* name) {
        api::PhoneCode p;
        p.code = QString::fromUtf8(c);
        p.dial = QString::fromUtf8(dial);
        p.name = QString::fromUtf8(name);
        return p;
    };
    // An entry is filed under its code and, when it has one, its dial string: "*60" gives both *60
    // and *60#. The second *97 replaces the first name although its dial string is empty, and *61
    // adds nothing because it has no name. That leaves the three keys counted below.
    const QMap<QString, QString> names = serviceCodeNames(
        {code("*97", "*97", "Voicemail"), code("*60", "*60#", "Wake-up"), code("*61", "", ""), code("*97", "", "Mailbox")});
    EXPECT_EQ(names.value(QStringLiteral("*97")), QStringLiteral("Mailbox"));
    EXPECT_EQ(names.value(QStringLiteral("*60")), QStringLiteral("Wake-up"));
    EXPECT_EQ(names.value(QStringLiteral("*60#")), QStringLiteral("Wake-up"));
    EXPECT_FALSE(names.contains(QStringLiteral("*61")));
    EXPECT_EQ(names.size(), 3);
}

TEST(CallFacts, VoicemailLeftDuringACall)
{
    api::CallRecord in = missed(QStringLiteral("c1"), QStringLiteral("+98 912 000 1111"), at(60));
    // The duration sets the far end of the window. The call ends 20 s after its start and a
    // voicemail may follow up to 180 s later, so 200 s after the start still matches and 201 s
    // does not. Before the start, 10 s are allowed.
    in.duration = 20s;
    const QDateTime start = in.startedAt;
    const struct {
        const char* name;
        api::Voicemail v;
        // When the voicemail has a call id, the id settles the matter in both directions: a match
        // holds three days away and with another number, and a different id rules out the same
        // caller at the same moment.
        bool matches;
    } cases[] = {
        {"same call id, any time", voicemail("v", "999", start.addDays(-3), "c1"), true},
        {"other call id", voicemail("v", "09120001111", start, "c2"), false},
        {"trunk zero, 10 s before", voicemail("v", "09120001111", start.addSecs(-10)), true},
        {"11 s before", voicemail("v", "09120001111", start.addSecs(-11)), false},
        {"180 s after the end", voicemail("v", "0098 912 000 1111", start.addSecs(200)), true},
        {"181 s after the end", voicemail("v", "09120001111", start.addSecs(201)), false},
        {"another caller", voicemail("v", "09120001112", start), false},
        {"Persian digits", voicemail("v", "۰۹۱۲۰۰۰۱۱۱۱", start), true},
        {"the same nine digits in another country", voicemail("v", "+1 912 000 1111", start), false},
    };
    for (const auto& c : cases) {
        const auto found = voicemailOfCall(in, QList<api::Voicemail>{c.v});
        EXPECT_EQ(found.has_value(), c.matches) << c.name;
    }

    const QList<api::Voicemail> list{voicemail("v", "09120001111", start)};
    EXPECT_FALSE(voicemailOfCall(in, std::nullopt)) << "no list";
    api::CallRecord out = in;
    out.direction = Dir::outbound;
    EXPECT_FALSE(voicemailOfCall(out, list)) << "outbound";
    // "Unknown" and an empty caller number both reduce to no digits. Two empty keys must not count
    // as the same caller, otherwise a withheld call would pick up a stranger's voicemail; the call
    // id still links them.
    api::CallRecord unknown = missed(QStringLiteral("c9"), QStringLiteral("Unknown"), start);
    EXPECT_FALSE(voicemailOfCall(unknown, QList<api::Voicemail>{voicemail("v", "", start)})) << "no digits";
    EXPECT_TRUE(voicemailOfCall(unknown, QList<api::Voicemail>{voicemail("v", "", start, "c9")})) << "by id";
}

TEST(CallFacts, MissedAndIcons)
{
    api::CallRecord colleague = missed(QStringLiteral("a"), QStringLiteral("0912"));
    // The name is present but empty: the call was answered by a colleague whose name is not known.
    // It is the presence of the value, not its text, that stops the call from being missed.
    colleague.answeredByName = QString();
    api::CallRecord active = missed(QStringLiteral("b"), QStringLiteral("0912"));
    active.active = true;
    // The four unsuccessful outbound calls are copies that differ only in outcome, so the outcome
    // alone must explain their different icons.
    api::CallRecord busy = call(QStringLiteral("c"), Dir::outbound, QStringLiteral("0912"), at(0), false);
    busy.outcome = QStringLiteral("BUSY");
    api::CallRecord cancelled = busy;
    cancelled.outcome = QStringLiteral("CANCELLED");
    api::CallRecord failed = busy;
    failed.outcome = QStringLiteral("CONGESTION");
    api::CallRecord noAnswer = busy;
    noAnswer.outcome = QStringLiteral("NO ANSWER");
    // An outbound call that nobody answered gets the phoneMissed icon and still is not missed, a
    // word kept for incoming calls. The four outcome icons are drawn at 12 and the others at 15,
    // and each of them must have a name to load it by.
    const struct {
        const char* name;
        api::CallRecord call;
        bool missed;
        DirectionIcon icon;
        int size;
    } cases[] = {
        {"missed", missed(QStringLiteral("m"), QStringLiteral("0912")), true, DirectionIcon::missedCall, 15},
        {"colleague answered", colleague, false, DirectionIcon::incoming, 15},
        {"in progress", active, false, DirectionIcon::incoming, 15},
        {"busy", busy, false, DirectionIcon::phoneDisabled, 12},
        {"cancelled", cancelled, false, DirectionIcon::callEnd, 12},
        {"failed", failed, false, DirectionIcon::errorOutline, 12},
        {"no answer", noAnswer, false, DirectionIcon::phoneMissed, 12},
        {"outgoing", call(QStringLiteral("o"), Dir::outbound, QStringLiteral("0912")), false, DirectionIcon::outgoing, 15},
        {"service code", call(QStringLiteral("s"), Dir::internal, QStringLiteral("*97")), false, DirectionIcon::dialPad, 15},
        {"colleague", call(QStringLiteral("i"), Dir::internal, QStringLiteral("105")), false, DirectionIcon::outgoing, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.call.isMissed(), c.missed) << c.name;
        EXPECT_EQ(directionIcon(c.call), c.icon) << c.name;
        EXPECT_EQ(directionIconSize(c.call), c.size) << c.name;
        EXPECT_FALSE(directionIconName(directionIcon(c.call)).isEmpty()) << c.name;
    }
}

TEST(CallFacts, TimeIsTheClockTodayAndTheDayOtherwise)
{
    // Half past midnight separates calendar days from elapsed time: 23:55 is only 35 minutes
    // earlier but already reads "Yesterday", while 00:05 on the same date shows the clock.
    const QDateTime now(QDate(2026, 12, 16), QTime(0, 30));
    EXPECT_EQ(whenText(QDateTime(QDate(2026, 12, 16), QTime(0, 5)), now), QStringLiteral("00:05"));
    EXPECT_EQ(whenText(QDateTime(QDate(2026, 12, 15), QTime(23, 55)), now), QStringLiteral("Yesterday"));
}

// Two lines: 101 presents its main number or, dialled with *11, a second one; 102 has none.
std::optional<api::PhoneProfile> twoLines()
{
    return profileOf({line(1, QStringLiteral("101"),
                          {cid(QStringLiteral("02188880000")),
                              cid(QStringLiteral("02177770000"), QStringLiteral("Sales"), std::nullopt, QStringLiteral("*11"))}),
        line(2, QStringLiteral("102"), {})});
}

TEST(CallFacts, SenderAndOurNumberOfACall)
{
    const auto profile = twoLines();
    api::CallRecord prefixed = call(QStringLiteral("p"), Dir::outbound, QStringLiteral("09120001111"));
    prefixed.myExtension = QStringLiteral("101");
    prefixed.serviceCode = QStringLiteral("*11");
    // Without the prefix the record no longer tells which caller ID went out, so only the line can
    // be named.
    api::CallRecord plain = prefixed;
    plain.serviceCode.reset();
    api::CallRecord otherLine = plain;
    otherLine.myExtension = QStringLiteral("102");
    api::CallRecord stranger = plain;
    stranger.myExtension = QStringLiteral("999");
    // Neither the prefix nor the extension is in the profile, which leaves the raw prefix as the
    // only thing to show.
    api::CallRecord unknownPrefix = prefixed;
    unknownPrefix.serviceCode = QStringLiteral("*55");
    unknownPrefix.myExtension = QStringLiteral("999");
    const struct {
        const char* name;
        api::CallRecord call;
        std::optional<QString> callerId;
        std::optional<int> line;
        QString alias;
    } cases[] = {
        {"prefix picks its caller ID", prefixed, QStringLiteral("02177770000"), 1, QStringLiteral("02177770000")},
        {"own extension, no caller ID", plain, std::nullopt, 1, QString()},
        {"line without caller IDs", otherLine, std::nullopt, 2, QString()},
        {"no sender", stranger, std::nullopt, std::nullopt, QString()},
        {"unknown prefix is the alias itself", unknownPrefix, std::nullopt, std::nullopt, QStringLiteral("*55")},
    };
    for (const auto& c : cases) {
        // The sender is a caller ID, possibly absent, paired with a line id. The line can be known
        // while the caller ID is not, so the two are checked separately.
        const auto sender = senderOfCall(profile, c.call);
        EXPECT_EQ(sender ? std::optional(sender->second) : std::nullopt, c.line) << c.name;
        EXPECT_EQ(sender && sender->first ? std::optional(sender->first->number) : std::nullopt, c.callerId) << c.name;
        EXPECT_EQ(aliasLabel(profile, c.call), c.alias) << c.name;
        // In these records the prefix is the only clue to the number shown, so there is a result
        // exactly when the record has one.
        EXPECT_EQ(ourOrAlias(profile, c.call).has_value(), c.call.serviceCode.has_value()) << c.name;
    }
    EXPECT_FALSE(senderOfCall(std::nullopt, prefixed)) << "signed out";
}

TEST(CallFacts, LineTags)
{
    const auto profile = twoLines();
    api::CallRecord internal = call(QStringLiteral("i"), Dir::internal, QStringLiteral("105"));
    // The number belongs to the Sales caller ID, yet an internal call without a prefix must stay
    // untagged.
    internal.ourNumber = QStringLiteral("02177770000");
    api::CallRecord inbound = call(QStringLiteral("in"), Dir::inbound, QStringLiteral("0912"));
    // The international spelling has to find the caller ID that the profile stores as 02177770000.
    inbound.inboundDid = QStringLiteral("+982177770000");
    api::CallRecord outDefault = call(QStringLiteral("o"), Dir::outbound, QStringLiteral("0912"));
    outDefault.myExtension = QStringLiteral("101");
    api::CallRecord outPrefixed = outDefault;
    outPrefixed.serviceCode = QStringLiteral("*11");
    api::CallRecord ours = outDefault;
    // Extension 101 alone would give the tag of the first caller ID. The recorded number must win
    // over that, and its dashes must not prevent the match with 02177770000.
    ours.ourNumber = QStringLiteral("021-7777-0000");
    const struct {
        const char* name;
        api::CallRecord call;
        std::optional<QString> label;
    } cases[] = {
        {"internal without prefix", internal, std::nullopt},
        {"inbound by its DID", inbound, QStringLiteral("Sales")},
        {"outbound by the line's first number", outDefault, QStringLiteral("\u00B70000")},
        {"outbound by its prefix", outPrefixed, QStringLiteral("Sales")},
        {"our number first", ours, QStringLiteral("Sales")},
    };
    for (const auto& c : cases) {
        const auto tag = lineTag(profile, c.call);
        EXPECT_EQ(tag ? std::optional(tag->label) : std::nullopt, c.label) << c.name;
    }
}

} // namespace
