// An open search against the container: it follows its sources as they load, asks the call-ID
// lookup and the history search only for texts that call for them and lets go of them after,
// and runs the actions of the rows.
#include "../calls/fake_engine.h"
#include "../calls/line_fixtures.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/platform/device_contacts.h"
#include "core/session/active_line.h"
#include "core/session/session_providers.h"
#include "features/calls/dial_controller.h"
#include "features/shell/home_sources.h"
#include "core/navigation/navigation.h"
#include "features/shell/search_session.h"

#include <gtest/gtest.h>

using namespace kivo;
using shell::SearchSession;

namespace {

// Fetches the test finishes by hand.
template <class T>
struct Held {
    // One resolver for each build, in build order. They stay here after use, so resolve() always
    // answers the latest build.
    std::vector<state::Resolver<T>> pending;
    int builds = 0;
    // The provider's callback keeps a pointer to this object, so a Held must stay in place and
    // outlive the container that uses it.
    std::shared_ptr<const state::ProviderBase> provider(const QString& name)
    {
        return std::make_shared<state::AsyncProvider<T>>(name, [this](state::Ref&, state::Resolver<T> done) {
            ++builds;
            pending.push_back(done);
        });
    }
    // Something must have read the provider first: with no build yet, pending is empty and back()
    // has nothing to return.
    void resolve(T value) { pending.back()(std::move(value)); }
};

api::Colleague person(const QString& name, const QString& ext)
{
    api::Colleague c;
    c.displayName = name;
    c.extension = ext;
    return c;
}

api::CallRecord callTo(const QString& id, const QString& number)
{
    api::CallRecord c;
    c.id = id;
    c.number = number;
    c.direction = api::CallRecordDirection::outbound;
    c.answered = true;
    return c;
}

// The line new calls go out on, as the test fixes it.
class FixedActiveLine : public session::ActiveLine {
public:
    // Stands in for the app's own choice of line. build() ignores its Ref, so the sender depends
    // on no other provider and stays the same for the whole test.
    explicit FixedActiveLine(std::optional<session::Sender> s)
        : m_sender(std::move(s))
    {
    }
    std::optional<session::Sender> build(state::Ref&) override { return m_sender; }

private:
    std::optional<session::Sender> m_sender;
};

enum class Actions { recorded, recordedWithoutPaneCount, app };

struct Fixture {
    // Both are declared before the container and so are destroyed after it, which keeps the
    // pointers held by their providers valid. The lambdas below capture the fixture itself, so it
    // must not be copied or moved.
    Held<api::DirectoryResult> directory;
    Held<QList<api::CallRecord>> search;
    state::Container c;
    // The loaded history, read when the search first asks for it.
    QList<api::CallRecord> history{callTo("h1", "09125550000")};
    QStringList did;
    int panes = 0;
    int changes = 0;

    // The recorded actions note what a row asked for (without a pane count they leave the count
    // of caller panes unbound); the app's own are left as the app binds them.
    explicit Fixture(Actions actions = Actions::recorded)
    {
        // The directory and the search for "555" wait for the test to answer them; the other
        // sources replaced here answer as soon as they are built.
        c.overrideWith(data::directoryProvider, directory.provider("directory"));
        c.overrideWith(data::historyProvider, std::make_shared<state::AsyncProvider<api::HistoryPage>>(
            "history", [this](state::Ref&, state::Resolver<api::HistoryPage> done) {
                api::HistoryPage page;
                page.calls = history;
                done(page);
            }));
        c.overrideWith(data::voicemailProvider, std::make_shared<state::AsyncProvider<QList<api::Voicemail>>>(
            "voicemail", [](state::Ref&, auto done) { done({}); }));
        c.overrideWith(data::phoneCodesProvider, std::make_shared<state::AsyncProvider<QList<api::PhoneCode>>>(
            "codes", [](state::Ref&, auto done) {
                api::PhoneCode code;
                code.code = "*97";
                code.dial = "*97";
                code.name = "Voicemail";
                done({code});
            }));
        c.overrideWith(platform::deviceContactsProvider, std::make_shared<state::AsyncProvider<platform::DeviceContacts>>(
            "contacts", [](state::Ref&, auto done) { done(platform::DeviceContacts{}); }));
        c.overrideWith(session::sessionProfileProvider, state::overrideValue(session::sessionProfileProvider, {}));
        // The history search has one provider for each text, so each text of three or more digits
        // that a test types needs an override of its own. "555" is answered by hand; "0912"
        // answers with nothing, which leaves its rows to the loaded history.
        c.overrideWith(data::historySearchProvider("555"), search.provider("search"));
        c.overrideWith(data::historySearchProvider("0912"), std::make_shared<state::AsyncProvider<QList<api::CallRecord>>>(
            "search", [](state::Ref&, auto done) { done({}); }));
        // The sources above are replaced in every mode; only the actions differ. Returning here
        // leaves searchActionsProvider as the app binds it.
        if (actions == Actions::app)
            return;
        shell::SearchActions a;
        a.placeCall = [this](const QString& n) { did << "call " + n; };
        a.openCaller = [this](const QString& n, const QString& name, bool named) {
            // The two strings are filled in by one arg call, so a "%" in a number or name is not
            // taken for a place marker. The flag prints as 0 or 1, as in "caller 215 Ali Yazdi 1".
            did << QStringLiteral("caller %1 %2 %3").arg(n, name).arg(named);
        };
        a.showCallDetails = [this](const api::CallRecord& call, const QString& name, bool named) {
            did << QStringLiteral("details %1 %2 %3").arg(call.id, name).arg(named);
        };
        if (actions == Actions::recorded)
            a.mountedCallerPanes = [this] { return panes; };
        a.openChat = [this](const QString& id) { did << "chat " + id; };
        c.overrideWith(shell::searchActionsProvider, state::overrideValue(shell::searchActionsProvider, a));
    }
};

QStringList titles(const SearchSession& s)
{
    QStringList out;
    for (int i = 0; i < s.rowCount(); ++i)
        out << s.row(i)->title;
    return out;
}

} // namespace

TEST(SearchSession, FollowsTheDirectoryAsItLoads)
{
    Fixture f;
    SearchSession s(f.c, [&] { ++f.changes; });
    EXPECT_FALSE(s.loading()) << "an empty text is never loading";
    s.setText("ali");
    EXPECT_TRUE(s.loading());
    EXPECT_EQ(s.rowCount(), 0);

    // Typing may itself report a change, so the count is taken after setText and only what the
    // directory's answer causes is measured.
    const int before = f.changes;
    f.directory.resolve({true, {person("Ali Yazdi", "215"), person("Sara", "204")}});
    // The session is checked after the flush, once the container has passed the new value on to
    // what watches it.
    f.c.flush();
    EXPECT_GT(f.changes, before);
    EXPECT_FALSE(s.loading());
    EXPECT_EQ(titles(s), QStringList{"Ali Yazdi"});
}

TEST(SearchSession, HistorySearchOnlyFromThreeDigitsAndReleasedAfter)
{
    Fixture f;
    SearchSession s(f.c, [] {});
    f.directory.resolve({});
    s.setText("55");
    f.c.flush();
    EXPECT_EQ(f.search.builds, 0);
    // Two digits are enough to search the loaded history, even though the history search is not
    // asked.
    EXPECT_EQ(titles(s), QStringList{"09125550000"});

    s.setText("555");
    EXPECT_EQ(f.search.builds, 1);
    EXPECT_TRUE(s.loading());
    // s2 repeats the number of the loaded call h1. The loaded history's row comes first, the
    // search adds only s1, and so the order is 09125550000, then 0215550.
    f.search.resolve({callTo("s1", "0215550"), callTo("s2", "09125550000")});
    f.c.flush();
    EXPECT_FALSE(s.loading());
    EXPECT_EQ(titles(s), (QStringList{"09125550000", "0215550"})) << "the number already shown is not repeated";

    // Going back to two digits drops the need for the search, and after the flush the container no
    // longer holds its provider.
    s.setText("55");
    f.c.flush();
    EXPECT_FALSE(f.c.exists(data::historySearchProvider("555"))) << "nothing watches it any more";
}

TEST(SearchSession, RowActions)
{
    Fixture f;
    SearchSession s(f.c, [] {});
    f.directory.resolve({true, {person("Ali Yazdi", "215")}});
    f.c.flush();
    s.setText("ali");
    ASSERT_EQ(s.rowCount(), 1);

    // The result says whether the search should close, not whether the action ran: this call
    // returns false and still opens the caller, which is why the log below starts with two equal
    // "caller" lines.
    EXPECT_FALSE(s.choose(0)) << "without a caller pane the caller's page covers the search";
    f.panes = 1;
    EXPECT_TRUE(s.choose(0)) << "with one the caller shows there and the search closes";
    s.call(0);
    // A row index past the end returns false and adds nothing to the log.
    EXPECT_FALSE(s.choose(5));

    // The same gesture on a call row shows the call's details instead of the caller. Nobody is
    // known by this number, so it is passed on as the name, with the flag 0.
    s.setText("0912");
    ASSERT_EQ(s.rowCount(), 1);
    EXPECT_TRUE(s.choose(0));
    s.call(0);
    EXPECT_EQ(f.did, (QStringList{"caller 215 Ali Yazdi 1", "caller 215 Ali Yazdi 1", "call 215",
                         "details h1 09125550000 0", "call 09125550000"}));
}

TEST(SearchSession, FindsTheConversationsTheChatAreaBinds)
{
    Fixture f;
    // Only conv-1 has "sync", and only in its last message, while the row's title is the other
    // party's name. The ID given back to openChat shows which conversation was chosen.
    f.c.overrideWith(shell::searchChatsProvider, state::overrideValue(shell::searchChatsProvider,
        shell::SearchChats{{{"conv-1", "Reza Karimi", "See you at the sync", "reza"},
            {"conv-2", "Planning", "Slides are in", ""}}}));
    SearchSession s(f.c, [] {});
    f.directory.resolve({});
    f.c.flush();
    s.setText("sync");
    ASSERT_EQ(titles(s), QStringList{"Reza Karimi"});
    EXPECT_TRUE(s.choose(0));
    EXPECT_EQ(f.did, QStringList{"chat conv-1"});
}

TEST(SearchSession, TheAppOpensTheDialPadWithTheNumberUntilCallersHaveScreens)
{
    Fixture f(Actions::app);
    SearchSession s(f.c, [] {});
    f.directory.resolve({true, {person("Ali Yazdi", "215")}});
    f.c.flush();
    const auto field = f.c.read(calls::dialerNumberProvider);
    for (const bool wide : {false, true}) {
        // Both the number and the section are set to something else in each round, so the checks
        // cannot pass on what the round before left behind.
        field->setText(QStringLiteral("7"));
        f.c.notifier(navigation::sectionProvider).show(navigation::AppSection::recents);
        s.setText("ali");
        ASSERT_EQ(s.rowCount(), 1);
        EXPECT_TRUE(s.choose(0, wide)) << "the search closes over the dial pad";
        EXPECT_EQ(field->text(), QStringLiteral("215"));
        EXPECT_EQ(f.c.read(navigation::sectionProvider), navigation::AppSection::keypad);

        // A call row takes the same path as a contact here: its number replaces the 215 that is in
        // the field by now.
        s.setText("0912");
        ASSERT_EQ(s.rowCount(), 1);
        EXPECT_TRUE(s.choose(0, wide));
        EXPECT_EQ(field->text(), QStringLiteral("09125550000"));
        EXPECT_FALSE(f.c.read(shell::callerPaneProvider)) << "never the blank stand-in";
    }
}

TEST(SearchSession, WithoutAPaneCountTheFormTells)
{
    Fixture f(Actions::recordedWithoutPaneCount);
    SearchSession s(f.c, [] {});
    f.directory.resolve({true, {person("Ali Yazdi", "215")}});
    f.c.flush();
    s.setText("ali");
    // With no mountedCallerPanes bound, the second argument of choose decides, so the same row
    // closes the search in the wide form and keeps it in the narrow one.
    EXPECT_TRUE(s.choose(0, true)) << "the dialog stands beside the wide layout's pane";
    EXPECT_FALSE(s.choose(0, false)) << "the page covers a narrow layout without one";
}

TEST(SearchSession, OneRowPerPartyAndItsCallButtonPlacesTheCall)
{
    Fixture f(Actions::app);
    using calls::test::cid;
    const api::PhoneLine office = calls::test::line(1, "101", {cid("02112345678", "Office", std::nullopt, "*11")});
    auto engine = std::make_shared<calls::test::RecordingEngine>();
    // The engine is passed as a pointer to its base type, the type the provider's value has, while
    // the test keeps the RecordingEngine pointer to read what was dialled.
    f.c.overrideWith(sip::sipServiceProvider,
        state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));
    f.c.overrideWith(session::activeLineProvider,
        std::make_shared<state::NotifierProvider<session::ActiveLine>>(session::activeLineProvider.name(),
            state::Dispose::Keep, [office] {
                return std::make_shared<FixedActiveLine>(session::Sender{office, office.callerIds[0]});
            }));
    // Set before the session opens, because the history provider copies the list when it is built.
    f.history = {callTo("h1", "+989125550000"), callTo("h2", "0098 912 555 0000"), callTo("h3", "09125550000"),
        callTo("h4", "anonymous"), callTo("h5", "anonymous"), callTo("h6", "unknown-anon")};
    SearchSession s(f.c, [] {});
    f.directory.resolve({});
    f.c.flush();

    s.setText("55");
    EXPECT_EQ(titles(s), QStringList{"+989125550000"}) << "+98, 0098 and 0 are one party";
    // The two calls to "anonymous" make one row and "unknown-anon" has its own: without digits to
    // compare, it is equal text that joins calls.
    s.setText("anon");
    EXPECT_EQ(titles(s), (QStringList{"anonymous", "unknown-anon"})) << "numbers without digits stay apart";

    s.setText("55");
    s.call(0);
    using D = calls::test::RecordingEngine::Dialled;
    // The caller ID's code *11 is put in front of the number, and the number goes out in the form
    // of the row's own call, with its +98.
    EXPECT_EQ(engine->dialled, (QList<D>{{"*11+989125550000", 1}})) << "through the active line and caller ID";

    // From here the engine refuses new calls. The second attempt must leave the dialled list at
    // one entry and give the user the reason as a notice.
    engine->block = sip::NewCallBlock::connecting;
    s.call(0);
    EXPECT_EQ(engine->dialled.size(), 1);
    EXPECT_EQ(f.c.read(sip::callNoticeProvider), "Wait for this call to connect before making another.");
}
