// The call engine's value types and its readers of outside text, as tables.
#include "core/sip/call_text.h"
#include "core/sip/end_reason.h"

#include <gtest/gtest.h>

using namespace kivo::sip;

namespace {

// Builds a call with a fixed id, number and name, so tests vary just the direction and phase.
CallInfo sample(CallDirection d, CallPhase p)
{
    CallInfo::Fields f;
    f.id = QStringLiteral("c1");
    f.direction = d;
    f.phase = p;
    f.remoteNumber = QStringLiteral("1203");
    f.remoteName = QStringLiteral("Sara");
    return CallInfo(f);
}

} // namespace

TEST(CallInfo, CopyWithReplacesOnlyWhatIsGiven)
{
    const CallInfo c = sample(CallDirection::incoming, CallPhase::ringing);
    // An empty string that is given still replaces the old name; it is not treated as "not given".
    // That is what makes displayName() fall back to 1203 here, while the original keeps its name.
    const CallInfo renamed = c.copyWith({.remoteName = QString()});
    EXPECT_EQ(renamed.remoteName(), QString());
    EXPECT_EQ(renamed.displayName(), QStringLiteral("1203")) << "an empty name falls back to the number";
    EXPECT_EQ(renamed.phase(), CallPhase::ringing);
    EXPECT_EQ(c.displayName(), QStringLiteral("Sara"));

    // Designated initializers must follow the order in which the fields are declared, so held has
    // to come before phase.
    const CallInfo held = c.copyWith({.held = true, .phase = CallPhase::active});
    EXPECT_TRUE(held.held());
    EXPECT_EQ(held.phase(), CallPhase::active);
    EXPECT_EQ(held.copyWith({}), held) << "nothing given changes nothing, and nothing can be cleared";
}

// Goes through the phases for both directions: an outgoing call never counts as ringing here, even
// in the ringing phase, and an incoming one does in that phase alone.
TEST(CallInfo, OnlyIncomingCallsRingHere)
{
    for (CallPhase p : {CallPhase::dialing, CallPhase::ringing, CallPhase::connecting, CallPhase::active, CallPhase::ended}) {
        EXPECT_FALSE(sample(CallDirection::outgoing, p).isIncomingRinging()) << phaseName(p).toStdString();
        EXPECT_EQ(sample(CallDirection::incoming, p).isIncomingRinging(), p == CallPhase::ringing) << phaseName(p).toStdString();
    }
}

// Filling in the password last shows that the other three fields are not enough without it.
TEST(SipAccount, CompleteNeedsUrlDomainUserAndPassword)
{
    SipAccount a;
    a.wssUrl = QStringLiteral("wss://sip.example.test");
    a.domain = QStringLiteral("example.test");
    a.username = QStringLiteral("1201");
    EXPECT_FALSE(a.isComplete());
    a.password = QStringLiteral("pw");
    EXPECT_TRUE(a.isComplete());
}

TEST(EndReason, ByCauseWordInAnyCase)
{
    using R = EndReason;
    // The whole text has to match a known cause, ignoring case. "486 Busy Here" contains the word
    // busy and still gives the general ended, as do an unlisted cause and no cause at all.
    const std::vector<std::pair<std::optional<QString>, R>> rows = {
        {QStringLiteral("Busy"), R::busy},
        {QStringLiteral("BUSY"), R::busy},
        {QStringLiteral("Rejected"), R::declined},
        {QStringLiteral("declined"), R::declined},
        {QStringLiteral("Unavailable"), R::notAvailable},
        {QStringLiteral("Not Found"), R::notAvailable},
        {QStringLiteral("Address Incomplete"), R::notAvailable},
        {QStringLiteral("No Answer"), R::noAnswer},
        {QStringLiteral("Request Timeout"), R::noAnswer},
        {QStringLiteral("answered elsewhere"), R::answeredElsewhere},
        {QStringLiteral("Media Error"), R::noAudio},
        {QStringLiteral("486 Busy Here"), R::ended},
        {QStringLiteral("Canceled"), R::ended},
        {std::nullopt, R::ended},
    };
    for (const auto& [reason, code] : rows)
        EXPECT_EQ(endReasonOf(reason), code) << reason.value_or(QStringLiteral("(none)")).toStdString();
}

// Covers which parts of a cause are shown. The phrase wins over the cause word, and the word steps
// in when the phrase is empty: 403 with "Rejected" and "Forbidden" gives "403 Forbidden", while
// 486 with "Busy" and no phrase gives "486 Busy". A code may stand alone, and a cause with nothing
// set gives no text.
TEST(CallText, CauseText)
{
    EXPECT_EQ(text::causeText({}), std::nullopt);
    EXPECT_EQ(text::causeText(Cause{403, QStringLiteral("Rejected"), QStringLiteral("Forbidden")}), QStringLiteral("403 Forbidden"));
    EXPECT_EQ(text::causeText(Cause{486, QStringLiteral("Busy"), {}}), QStringLiteral("486 Busy"));
    EXPECT_EQ(text::causeText(Cause{std::nullopt, QStringLiteral("Canceled"), {}}), QStringLiteral("Canceled"));
    EXPECT_EQ(text::causeText(Cause{std::nullopt, QStringLiteral("Connection Error"), QStringLiteral("refused")}), QStringLiteral("refused"));
    EXPECT_EQ(text::causeText(Cause{408, {}, {}}), QStringLiteral("408"));
}

// The address must be in angle brackets with a sip, sips or tel scheme; a bare sip: address is
// refused. Percent escapes in the number are decoded, so %31%32%30%33 reads as 1203, and one
// broken escape rejects the whole value. A user part that decodes to a lone space leaves no number
// and is rejected too.
TEST(CallText, AssertedIdentity)
{
    struct Row {
        const char* value;
        std::optional<QString> name;
        std::optional<QString> number; // none: nothing parsed
    };
    const Row rows[] = {
        {R"("Sara \"S\" Karimi" <sip:1203@example.test>)", QStringLiteral("Sara \"S\" Karimi"), QStringLiteral("1203")},
        {"<tel:%2B982100001203>", std::nullopt, QStringLiteral("+982100001203")},
        {"  Reception <sips:1200@example.test;user=phone>", QStringLiteral("Reception"), QStringLiteral("1200")},
        {R"("" <sip:1204@x>)", std::nullopt, QStringLiteral("1204")},
        {"<sip:%20@x>", std::nullopt, std::nullopt},
        {"<sip:12%zz@x>", std::nullopt, std::nullopt},
        {"<sip:10%g03@x>", std::nullopt, std::nullopt}, // a broken escape, though hex digits follow it
        {"<sip:1203%@x>", std::nullopt, std::nullopt},
        {"<sip:1203%2@x>", std::nullopt, std::nullopt},
        {"<sip:%31%32%30%33@x>", std::nullopt, QStringLiteral("1203")},
        {"<http://example.test>", std::nullopt, std::nullopt},
        {"sip:1203@example.test", std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        const auto got = text::parseAssertedIdentity(QString::fromUtf8(r.value));
        // A row without a number expects no result at all, so its name is not compared.
        if (!r.number) {
            EXPECT_FALSE(got) << r.value;
            continue;
        }
        ASSERT_TRUE(got) << r.value;
        EXPECT_EQ(got->number, *r.number) << r.value;
        EXPECT_EQ(got->name, r.name) << r.value;
    }
}

// The refusal text depends on the target as well as the answer. The same 403 reads as "a service
// code" for a starred number on the line's own domain and as "not on this line's domain" for a
// foreign one. Other refusals show the answer's code and phrase, as with 491.
TEST(CallText, IncomingTransferLines)
{
    SipAccount line;
    line.username = QStringLiteral("101");
    line.domain = QStringLiteral("kivo.test");
    // A cause with no code stands for an accepted transfer. The line then shows the address to be
    // dialed: 0900-123 loses its dash and gains the line's domain.
    const Cause accepted;
    const Cause forbidden{403, QStringLiteral("Rejected"), QStringLiteral("Forbidden")};
    const Cause pending{491, QStringLiteral("Rejected"), QStringLiteral("Request Pending")};
    // Too long to show whole. The expected text keeps "<sip:", which is 5 characters, and 155 of
    // the 300 digits, so it is cut at 160 characters before the dots.
    const QByteArray long_ = "<sip:" + QByteArray(300, '1') + "@elsewhere.test>";
    const struct {
        QByteArray referTo;
        Cause answer;
        QString line;
    } rows[] = {
        {"<tel:0900-123>", accepted, QStringLiteral("Incoming transfer to sip:0900123@kivo.test")},
        {"<sip:*21*0900123@kivo.test>", forbidden,
            QStringLiteral("Incoming transfer to <sip:*21*0900123@kivo.test> refused: a service code")},
        {"<sip:102@kivo.test>", pending, QStringLiteral("Incoming transfer to <sip:102@kivo.test> refused: 491 Request Pending")},
        {"\"\xE2\x80\xAE\x1B[2J\" <sip:1@x>", forbidden,
            QStringLiteral("Incoming transfer to \"%E2%80%AE%1B[2J\" <sip:1@x> refused: not on this line's domain")},
        {long_, forbidden,
            QStringLiteral("Incoming transfer to <sip:%1... refused: not on this line's domain").arg(QString(155, QLatin1Char('1')))},
    };
    for (const auto& r : rows)
        EXPECT_EQ(text::incomingTransferLine(r.referTo, line, r.answer), r.line) << r.referTo.toStdString();
}

TEST(CallText, HeadersAndNumbers)
{
    // A prefix is * or # with one to three digits, and it is removed just when the rest looks like
    // a phone number. *1209121234567 splits into *12 and 09121234567. With *1200121234567 the rest
    // would start with 00, so the text stays whole, as does a prefix of four digits.
    const std::vector<std::pair<QString, QString>> alias = {
        {QStringLiteral("*1209121234567"), QStringLiteral("09121234567")},
        {QStringLiteral("#123+989121234567"), QStringLiteral("+989121234567")},
        {QStringLiteral("*2989121234567"), QStringLiteral("989121234567")},
        {QStringLiteral("*12345"), QStringLiteral("*12345")},
        {QStringLiteral("*12340121234567"), QStringLiteral("*12340121234567")}, // four digits
        {QStringLiteral("*1200121234567"), QStringLiteral("*1200121234567")},   // 0 then 0
        {QStringLiteral("09121234567"), QStringLiteral("09121234567")},
    };
    for (const auto& [in, out] : alias)
        EXPECT_EQ(text::stripAliasPrefix(in), out) << in.toStdString();

    // Spaces around the value are trimmed and a leading plus is kept. Three digits are too few,
    // and a letter spoils the value.
    EXPECT_EQ(text::kivoLine({QStringLiteral(" +982100001203 ")}), QStringLiteral("+982100001203"));
    EXPECT_EQ(text::kivoLine({QStringLiteral("123")}), std::nullopt);
    EXPECT_EQ(text::kivoLine({QStringLiteral("12a4")}), std::nullopt);
    EXPECT_EQ(text::kivoLine({}), std::nullopt);

    // The accepted range is 1 to 86400, tested on both sides of each end. The last bad value does
    // not fit in 32 bits and must be refused instead of wrapping into range.
    EXPECT_EQ(text::kivoElapsed({QStringLiteral("90")}), 90);
    EXPECT_EQ(text::kivoElapsed({QStringLiteral(" 86400 ")}), 86400);
    for (const char* bad : {"0", "86401", "9a", "-5", "", "99999999999"})
        EXPECT_EQ(text::kivoElapsed({QString::fromLatin1(bad)}), std::nullopt) << bad;

    // Needs digits, a dot and more digits. Nine digits before the dot pass and eight do not, and
    // surrounding spaces are ignored.
    EXPECT_TRUE(text::isCallId(QStringLiteral("1234567890.123")));
    EXPECT_TRUE(text::isCallId(QStringLiteral(" 123456789.1 ")));
    EXPECT_FALSE(text::isCallId(QStringLiteral("12345678.1")));
    EXPECT_FALSE(text::isCallId(QStringLiteral("1234567890")));

    // A bare number gets the sip: scheme and the given domain; text that already has an @ is left
    // as it is, with or without a scheme.
    EXPECT_EQ(text::dialAddress(QStringLiteral("1203"), QStringLiteral("d")), QStringLiteral("sip:1203@d"));
    EXPECT_EQ(text::dialAddress(QStringLiteral("sip:x@y"), QStringLiteral("d")), QStringLiteral("sip:x@y"));
    EXPECT_EQ(text::dialAddress(QStringLiteral("x@y"), QStringLiteral("d")), QStringLiteral("x@y"));
}

// Parameters may come in any order, case and spacing. The cause must equal 200, so 2000 does not
// pass as a prefix match, and the protocol must be SIP, so the same number under Q.850 does not
// count.
TEST(CallText, CompletedElsewhere)
{
    const std::vector<std::pair<QString, bool>> rows = {
        {QStringLiteral("SIP;cause=200;text=\"Call completed elsewhere\""), true},
        {QStringLiteral("sip ; Cause = 200 ; text=\"x\""), true},
        {QStringLiteral("  SIP;text=\"x\";cause=200"), true},
        {QStringLiteral("SIP;cause=487"), false},
        {QStringLiteral("SIP;cause=2000"), false},
        {QStringLiteral("Q.850;cause=200"), false},
    };
    for (const auto& [value, yes] : rows)
        EXPECT_EQ(text::completedElsewhere({value}), yes) << value.toStdString();
    // One matching value among several is enough, even when it is not the first.
    EXPECT_TRUE(text::completedElsewhere({QStringLiteral("Q.850;cause=16"), QStringLiteral("SIP;cause=200")}));
}

TEST(CallText, RelayOnlyWithAnyTurnServer)
{
    SipAccount a;
    EXPECT_FALSE(text::mediaOptions(a).relayOnly);
    EXPECT_TRUE(text::mediaOptions(a).iceServers.isEmpty());
    // A STUN server alone does not force relaying; it takes a TURN server in the list to do that.
    a.iceServers = {{{QStringLiteral("urls"), QStringLiteral("stun:stun.example.test:3478")}}};
    EXPECT_FALSE(text::mediaOptions(a).relayOnly);
    // This entry uses the singular key "url", which must end up in the same urls list as "urls"
    // does.
    a.iceServers << IceServerEntry{{QStringLiteral("url"), QStringLiteral("turns:turn.example.test:5349")},
        {QStringLiteral("username"), QStringLiteral("u")}, {QStringLiteral("credential"), QStringLiteral("c")}};
    const MediaOptions m = text::mediaOptions(a);
    EXPECT_TRUE(m.relayOnly);
    // Stops the test here on a wrong size, because the next checks index the second entry.
    ASSERT_EQ(m.iceServers.size(), 2);
    EXPECT_EQ(m.iceServers[1].urls, QStringList{QStringLiteral("turns:turn.example.test:5349")});
    EXPECT_EQ(m.iceServers[1].credential, QStringLiteral("c"));
    a.iceServers = {{{QStringLiteral("urls"), QStringLiteral("TURN:turn.example.test")}}};
    EXPECT_FALSE(text::mediaOptions(a).relayOnly) << "the scheme is compared case-sensitively";
}

// The result is a position in the list. Preference runs from live calls that are not held, to held
// live calls, to a ringing call, to ended ones; within the live and the ended calls the focused
// one is preferred.
TEST(CallText, ShownCall)
{
    auto call = [](const char* id, CallDirection d, CallPhase p, bool held = false) {
        CallInfo::Fields f;
        f.id = QString::fromLatin1(id);
        f.direction = d;
        f.phase = p;
        f.held = held;
        return CallInfo(f);
    };
    using D = CallDirection;
    using P = CallPhase;
    struct Row {
        const char* what;
        QList<CallInfo> calls;
        const char* focused;
        // Index into calls; no value when the list is empty.
        std::optional<qsizetype> shown;
    };
    // Held state outranks focus: with "b" focused but held and "a" not held, the result is 0. A
    // ringing call also outranks a focused call that has ended. An id that matches nothing, such
    // as "x", falls back to the first candidate.
    const Row rows[] = {
        {"no calls", {}, "", std::nullopt},
        {"an active call before a ringing one", {call("r", D::incoming, P::ringing), call("a", D::outgoing, P::active)}, "", 1},
        {"the focused call when not held", {call("a", D::outgoing, P::active), call("b", D::outgoing, P::active)}, "b", 1},
        {"not the focused call while it is held and another is not",
            {call("a", D::outgoing, P::active), call("b", D::outgoing, P::active, true)}, "b", 0},
        {"the focused call when every live call is held",
            {call("a", D::outgoing, P::active, true), call("b", D::outgoing, P::active, true)}, "b", 1},
        {"the first live call when all are held and none is focused",
            {call("a", D::outgoing, P::active, true), call("b", D::outgoing, P::active, true)}, "x", 0},
        {"a ringing call when nothing is live", {call("e", D::outgoing, P::ended), call("r", D::incoming, P::ringing)}, "e", 1},
        {"the focused ended call", {call("e1", D::outgoing, P::ended), call("e2", D::outgoing, P::ended)}, "e2", 1},
        {"else the first", {call("e1", D::outgoing, P::ended), call("e2", D::outgoing, P::ended)}, "x", 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(text::shownCall(r.calls, QString::fromLatin1(r.focused)), r.shown) << r.what;
}
