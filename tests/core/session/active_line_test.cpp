/*
 * Checks how the sender of an outgoing call is chosen: from the data of a past call, from a
 * remembered choice, and from the session's profile as it changes. The first tests call senderFor,
 * Sender and ActiveLine::choose on plain values, case by case. The ActiveLineTest cases run the
 * providers in a container whose store, SIP service and session are replaced; signIn() swaps the
 * session and flushes, so the next read sees the new profile. The remembered choice travels
 * through the store's file, which is read asynchronously, hence the waits. The last tests cover
 * what a session and an engine account derive from the lines.
 */
#include "core/session/active_line.h"
#include "core/session/session_providers.h"
#include "session_test_support.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::session;
using namespace kivo::session::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// An empty prefix adds nothing to the dialled number, as the SenderText cases show.
api::CallerId caller(const QString& number, const QString& prefix = {})
{
    api::CallerId c;
    c.number = number;
    c.prefix = prefix;
    return c;
}

// A line is registrable when it has an account: without one, registrable() leaves it out and
// sipAccount() gives nullopt. The extension doubles as the account's user name.
api::PhoneLine line(int id, const QString& extension, QList<api::CallerId> ids, bool registrable = true,
    const QString& number = {})
{
    api::PhoneLine l;
    l.id = id;
    l.extension = extension;
    l.number = number;
    l.callerIds = std::move(ids);
    if (registrable) {
        api::LineAccount a;
        a.username = extension;
        a.password = u"pw"_s;
        l.account = a;
    }
    return l;
}

api::PhoneProfile profileOf(QList<api::PhoneLine> lines)
{
    api::PhoneProfile p;
    p.displayName = u"Sara"_s;
    p.lines = std::move(lines);
    return p;
}

using Answer = std::optional<std::pair<std::optional<QString>, int>>; // (caller number, line id)

// Flattens a result into something comparable and keeps two kinds of "nothing" apart: an outer
// nullopt means no line was found, an inner one means a line was found but no caller ID on it.
// Prefixes are dropped, so the cases tell caller IDs apart by number alone.
Answer answerOf(const std::optional<std::pair<std::optional<api::CallerId>, int>>& r)
{
    if (!r)
        return std::nullopt;
    return std::pair{r->first ? std::optional<QString>(r->first->number) : std::nullopt, r->second};
}

TEST(SenderFor, FindsTheLineAndCallerIdOfAHistoryCall)
{
    // Line 1 (ext 101) and line 2 (ext 102) both offer the prefix *71; line 3 has national
    // and international caller IDs, line 4 one without digits.
    const api::PhoneProfile profile = profileOf({
        line(1, u"101"_s, {caller(u"02191001001"_s), caller(u"02191001009"_s, u"*71"_s)}),
        line(2, u"102"_s, {caller(u"02191002002"_s), caller(u"02191002009"_s, u"*71"_s), caller(u"02191002008"_s, u"*72"_s)}),
        line(3, u"103"_s, {caller(u"02188887777"_s), caller(u"2155554444"_s)}, false),
        line(4, u"104"_s, {caller(u"office"_s), caller(u"02133332222"_s)}),
    });
    struct Case {
        const char* name;
        QString extension;
        std::optional<QString> code;
        std::optional<QString> did;
        Answer expected;
    };
    // A did matches when one number's digits end with the other's: 91002002 is the end of
    // 02191002002, and 02191001001 ends with 1001. +98 21 9100 1001 becomes 982191001001, which
    // does not end with 02191001001 because of the 0, while 982155554444 does end with 2155554444.
    // Extension 999 belongs to no line, so a failed did match shows as nullopt there instead of
    // being hidden by the extension step.
    const Case cases[] = {
        {"code on the call's own line beats an earlier line", u"102"_s, u"*71"_s, {}, std::pair{std::optional(u"02191002009"_s), 2}},
        {"code found on another line", u"101"_s, u"*72"_s, {}, std::pair{std::optional(u"02191002008"_s), 2}},
        {"code of no caller ID falls through to the extension", u"101"_s, u"*99"_s, {}, std::pair{std::optional<QString>(), 1}},
        {"did by its ending", u"101"_s, {}, u"91002002"_s, std::pair{std::optional(u"02191002002"_s), 2}},
        {"international did, national caller ID: on to the extension", u"101"_s, {}, u"+98 21 9100 1001"_s, std::pair{std::optional<QString>(), 1}},
        {"caller ID longer than the did", u"101"_s, {}, u"1001"_s, std::pair{std::optional(u"02191001001"_s), 1}},
        {"international did, national caller ID with 0", u"999"_s, {}, u"+982188887777"_s, std::nullopt},
        {"international did, caller ID without 0", u"999"_s, {}, u"+982155554444"_s, std::pair{std::optional(u"2155554444"_s), 3}},
        {"a caller ID without digits skips its line", u"999"_s, {}, u"33332222"_s, std::nullopt},
        {"did without digits falls through", u"104"_s, {}, u"office"_s, std::pair{std::optional<QString>(), 4}},
        {"a non-registrable line counts", u"103"_s, {}, {}, std::pair{std::optional<QString>(), 3}},
        {"nothing matches", u"555"_s, {}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answerOf(senderFor(profile, c.extension, c.code, c.did)), c.expected) << c.name;
    EXPECT_EQ(answerOf(senderFor(profileOf({}), u"101"_s, u"*71"_s, u"021"_s)), std::nullopt) << "no lines";
    EXPECT_EQ(answerOf(senderFor(std::nullopt, u"101"_s, {}, {})), std::nullopt) << "no profile";
}

// The text shown comes from the caller ID, else from the line's number, else from its extension.
// Only a caller ID's prefix changes what is dialled: *71 and 09121234567 join to *7109121234567.
TEST(SenderText, DialTargetAndShown)
{
    const api::PhoneLine withNumber = line(1, u"101"_s, {}, true, u"02191001001"_s);
    const api::PhoneLine bare = line(2, u"150"_s, {});
    struct Case {
        const char* name;
        Sender sender;
        QString shown;
        QString dialled; // of 09121234567
    };
    // The first case uses a caller ID that differs from the line's own number, 02191001009 against
    // 02191001001, so it proves which of the two wins.
    const Case cases[] = {
        {"caller ID with a prefix", {withNumber, caller(u"02191001009"_s, u"*71"_s)}, u"02191001009"_s, u"*7109121234567"_s},
        {"caller ID without a prefix", {withNumber, caller(u"02191001001"_s)}, u"02191001001"_s, u"09121234567"_s},
        {"no caller ID, the line's number", {withNumber, std::nullopt}, u"02191001001"_s, u"09121234567"_s},
        {"no caller ID, no number: the extension", {bare, std::nullopt}, u"150"_s, u"09121234567"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sender.shown(), c.shown) << c.name;
        EXPECT_EQ(c.sender.dialTarget(u"09121234567"_s), c.dialled) << c.name;
    }
}

// choose() settles the line first and then looks for the caller ID on that line, each with its own
// fallback to the first entry.
TEST(ActiveLineChoose, FallsBackToTheFirstLineAndCallerId)
{
    const QList<api::PhoneLine> lines{
        line(1, u"101"_s, {caller(u"0211"_s), caller(u"0219"_s)}),
        line(2, u"102"_s, {}),
    };
    struct Case {
        const char* name;
        std::optional<int> line;
        std::optional<QString> caller;
        int expectedLine;
        std::optional<QString> expectedCaller;
    };
    const Case cases[] = {
        {"nothing remembered", {}, {}, 1, u"0211"_s},
        {"remembered line and caller", 1, u"0219"_s, 1, u"0219"_s},
        {"caller matched exactly only", 1, u"219"_s, 1, u"0211"_s},
        {"a line without caller IDs", 2, {}, 2, {}},
        {"a line the profile lost", 7, u"0219"_s, 1, u"0219"_s},
    };
    for (const Case& c : cases) {
        const std::optional<Sender> s = ActiveLine::choose(lines, c.line, c.caller);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(s->line.id, c.expectedLine) << c.name;
        EXPECT_EQ(s->callerId ? std::optional(s->callerId->number) : std::nullopt, c.expectedCaller) << c.name;
    }
    // With no lines there is nothing to fall back to, so even a remembered id gives no sender.
    EXPECT_FALSE(ActiveLine::choose({}, 1, {}));
}

// The outgoing line inside a container whose session the test sets.
class ActiveLineTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // Kept apart from SetUp so that a test can call it again as a new start of the program: the
    // providers' state goes with the old container, while the store, its folder and the current
    // session stay. The overrides must be in place before anything is read.
    void start()
    {
        container = std::make_unique<state::Container>();
        container->overrideWith(sessionStoreProvider, state::overrideValue(sessionStoreProvider, store));
        container->overrideWith(sip::sipServiceProvider,
            state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(sip)));
        // A controller that starts signed in with the profile the test gives.
        container->overrideWith(sessionProvider, std::make_shared<state::Provider<SessionState>>(
            "session", [this](state::Ref&) { return current; }));
    }
    // Builds the session from a profile, with one account for each registrable line. Dereferencing
    // sipAccount() relies on registrable() returning only lines that have an account.
    void signIn(const api::PhoneProfile& p)
    {
        PhoneSession s;
        s.profile = p;
        for (const api::PhoneLine& l : p.registrable())
            s.accounts.append(*sipAccount(l));
        current = SessionState::data(s);
        // The session provider reads a plain member that the container cannot watch, so it must be
        // told that the value is out of date. The flush then brings the dependent providers up to
        // date before the test goes on.
        container->invalidate(sessionProvider);
        container->flush();
    }
    std::optional<Sender> value() { return container->read(activeLineProvider); }

    QTemporaryDir dir;
    // Its initialiser takes dir.path(), so it has to stay below dir. The container comes after the
    // objects it uses and is therefore destroyed before them.
    std::shared_ptr<SessionStore> store = std::make_shared<SessionStore>(dir.path(), std::make_shared<MemorySecretStore>());
    std::shared_ptr<FakeSipService> sip = std::make_shared<FakeSipService>();
    SessionState current = SessionState::data(std::nullopt);
    std::unique_ptr<state::Container> container;
    const api::PhoneProfile twoLines = profileOf({line(1, u"101"_s, {caller(u"0211"_s)}), line(5, u"150"_s, {}, false),
        line(2, u"102"_s, {caller(u"0221"_s), caller(u"0229"_s)})});
};

TEST_F(ActiveLineTest, ShowsTheFirstLineThenTheOneTheFileNames)
{
    ASSERT_EQ(store->saveActiveLine(2, u"0229"_s), QString());
    auto keep = container->listen(activeLineProvider, [](const std::optional<Sender>&) {});
    EXPECT_FALSE(value()) << "signed out: no sender";
    signIn(twoLines);
    ASSERT_TRUE(value());
    EXPECT_EQ(value()->line.id, 1) << "before the file has been read";
    // Waiting runs the event loop, which the asynchronous read needs in order to deliver its
    // result. value() is tested before it is dereferenced, since it may be empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return value() && value()->line.id == 2; }, 2000));
    EXPECT_EQ(value()->callerId->number, u"0229"_s);
}

// Choosing no caller ID holds only while the program runs. The file then names just the line, so
// after a restart the usual fallback picks that line's first caller ID, 0221.
TEST_F(ActiveLineTest, RemembersAChoiceWithoutCallerIdAcrossStarts)
{
    signIn(twoLines);
    auto keep = container->listen(activeLineProvider, [](const std::optional<Sender>&) {});
    ASSERT_TRUE(servePostedEvents()) << "the file has been read before the choice";
    container->notifier(activeLineProvider).select(twoLines.lines[2], std::nullopt);
    EXPECT_EQ(value()->line.id, 2);
    EXPECT_FALSE(value()->callerId);
    QFile f(store->activeLinePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing the whole object also proves that no caller key is written, not even an empty one.
    EXPECT_EQ(QJsonDocument::fromJson(f.readAll()).object(), (QJsonObject{{"line", 2}}));

    // The next start: a line without a remembered caller takes the line's first caller ID.
    keep.close();
    start();
    auto again = container->listen(activeLineProvider, [](const std::optional<Sender>&) {});
    signIn(twoLines);
    ASSERT_TRUE(QTest::qWaitFor([&] { return value() && value()->line.id == 2; }, 2000));
    EXPECT_EQ(value()->callerId->number, u"0221"_s);
}

TEST_F(ActiveLineTest, FollowsAProfileWithOtherLines)
{
    auto keep = container->listen(activeLineProvider, [](const std::optional<Sender>&) {});
    signIn(twoLines);
    container->notifier(activeLineProvider).select(twoLines.lines[2], twoLines.lines[2].callerIds[1]);
    signIn(profileOf({line(9, u"109"_s, {caller(u"0291"_s)})}));
    EXPECT_EQ(value()->line.id, 9) << "a remembered line the profile no longer has";
    signIn(profileOf({line(9, u"109"_s, {}, false)}));
    EXPECT_FALSE(value()) << "no registrable line";
}

TEST_F(ActiveLineTest, ListsRegistrableLinesWithTheirRegistration)
{
    signIn(twoLines);
    auto keep = container->listen(linesProvider, [](const QList<LineState>&) {});
    QList<LineState> lines = container->read(linesProvider);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].line.id, 1);
    EXPECT_EQ(lines[1].line.id, 2);
    EXPECT_FALSE(lines[0].registered || lines[1].registered) << "before the engine's first status";

    sip::SipStatus s;
    s.registration = sip::RegistrationStatus::registered;
    s.lines = {{2, sip::RegistrationStatus::registered}, {1, sip::RegistrationStatus::failed}};
    sip->report(s);
    container->flush();
    lines = container->read(linesProvider);
    EXPECT_FALSE(lines[0].registered);
    EXPECT_TRUE(lines[1].registered);
}

TEST(PhoneSessionValues, ThreeLinesTwoRegistrable)
{
    PhoneSession s;
    s.profile = profileOf({line(1, u"101"_s, {}), line(2, u"150"_s, {}, false), line(3, u"102"_s, {})});
    for (const api::PhoneLine& l : s.profile->registrable())
        s.accounts.append(*sipAccount(l));
    EXPECT_EQ(s.accounts.size(), 2);
    // The user's own extensions come from the profile's lines, so 150 counts although it has no
    // account.
    EXPECT_EQ(s.ownExtensions(), (QSet<QString>{u"101"_s, u"150"_s, u"102"_s}));
    EXPECT_EQ(s.extension(), u"101"_s);

    // Without a profile the first account stands in: 102 is among the accounts too, but only 101
    // is reported, also as the display name.
    PhoneSession bare;
    bare.accounts = s.accounts;
    EXPECT_EQ(bare.ownExtensions(), QSet<QString>{u"101"_s});
    EXPECT_EQ(bare.displayName(), u"101"_s);
}

// The id, label and number come from the line, the rest from its account. The id must be the
// line's own, since it is what the engine's states are matched by.
TEST(PhoneSessionValues, TheEnginesAccountOfALine)
{
    api::PhoneLine l = line(7, u"107"_s, {}, true, u"0219107"_s);
    l.label = u"Office"_s;
    l.account->wssUrl = u"wss://sip.example/ws"_s;
    l.account->domain = u"example"_s;
    l.account->displayName = u"Sara"_s;
    l.account->iceServers = {{{u"urls"_s, u"turn:a"_s}}};
    const std::optional<sip::SipAccount> a = sipAccount(l);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->id, 7);
    EXPECT_EQ(a->label, u"Office"_s);
    EXPECT_EQ(a->number, u"0219107"_s);
    EXPECT_EQ(a->extension(), u"107"_s);
    EXPECT_EQ(a->password, u"pw"_s);
    EXPECT_EQ(a->displayName, u"Sara"_s);
    // value(0) gives an empty entry when the list is empty, so a lost server list fails this check
    // instead of reading out of range.
    EXPECT_EQ(sip::SipAccount::iceValue(a->iceServers.value(0), u"urls"_s), u"turn:a"_s);
    EXPECT_TRUE(a->isComplete());
    EXPECT_EQ(sipAccount(line(8, u"108"_s, {}, false)), std::nullopt) << "a line without SIP settings";
}

} // namespace
