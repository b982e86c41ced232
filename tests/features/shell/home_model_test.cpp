// The home shell's model against the live providers (a signed-in world of fakes): the shown
// section and the offered list for each layout, the badges, marking the calls seen, and
// which changes of the calls bring the call to the front; and which of them the menus tell.
#include "core/l10n/preference_providers.h"
#include "core/state/fake_clock.h"
#include "core/theme/preference_folder.h"
#include "fake_home.h"
#include "features/shell/app_menu_model.h"
#include "features/shell/call_glance.h"
#include "features/calls/place_call.h"
#include "features/shell/home_model.h"
#include "features/shell/section_trouble.h"
#include "core/data/history_providers.h"
#include "core/data/server_link.h"
#include "core/session/session_providers.h"
#include "wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kivo;
using navigation::AppSection;

namespace {

// Turns a literal into the object the fakes take. Text that does not parse, or whose top level is
// not an object, gives an empty object rather than an error, so a typing slip in a literal shows
// up as a world with nothing set.
QJsonObject json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

// A container signed in to `world`, preferences in a throwaway folder.
struct World {
    // Declared before the container, so it is destroyed after it: the folder still exists while
    // the container and whatever it holds are torn down.
    QTemporaryDir prefs;
    // Shared between the test and the container: the test advances this very object and the
    // providers read the new time from it.
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    state::Container c;
    // Every override is in place before a model is built on the container, and the flush settles
    // the starting state, so a spy attached later does not count the setup.
    explicit World(const QJsonObject& world)
    {
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        theme::usePreferenceFolder(c, prefs.path());
        fakes::useHomeWorld(c, world);
        c.flush();
    }
    // Applies a partial change: a key left out keeps its value, as the badge test relies on when
    // it names only two counts. The flush delivers the change before the next expectation reads
    // the model.
    void change(const QByteArray& text)
    {
        fakes::changeHomeWorld(c, json(text));
        c.flush();
    }
};

// The model hands its sections out as plain ints in a QVariantList, so the expected lists are
// built in that form and compared whole, order included.
QVariantList sections(std::initializer_list<AppSection> list)
{
    QVariantList out;
    for (AppSection s : list)
        out.append(int(s));
    return out;
}

} // namespace

// Each row gets its own world and model, so no width, section or visited tab leaks from one row
// into the next.
TEST(HomeModel, ShownSectionAndOfferedListFollowWidthAccountAndState)
{
    using S = AppSection;
    struct Row {
        double width;
        bool account;
        const char* section;
        QVariantList offered;
        // What is on display and what is stored are separate columns because they may differ: at
        // 900 wide a stored keypad shows the calls while the state still says keypad.
        S shown;
        S state;
    };
    // 900 is the first wide width and 899 still narrow. A stored section the layout does not offer
    // falls back to the first one offered: recents with an account, settings alone when wide
    // without one, the keypad when narrow without one.
    const Row rows[] = {
        {900, true, "contacts", sections({S::recents, S::contacts, S::voicemail, S::settings}), S::contacts, S::contacts},
        {900, true, "keypad", sections({S::recents, S::contacts, S::voicemail, S::settings}), S::recents, S::keypad},
        {1200, false, "recents", sections({S::settings}), S::settings, S::recents},
        {899, true, "keypad", sections({S::recents, S::contacts, S::keypad, S::voicemail}), S::keypad, S::keypad},
        {899, true, "settings", sections({S::recents, S::contacts, S::keypad, S::voicemail}), S::recents, S::settings},
        {600, false, "contacts", sections({S::keypad, S::settings}), S::keypad, S::contacts},
        {600, false, "settings", sections({S::keypad, S::settings}), S::settings, S::settings},
    };
    for (const Row& r : rows) {
        QJsonObject w{{"account", r.account}, {"section", r.section}};
        World world(w);
        shell::HomeModel model(&world.c);
        model.setWidth(r.width);
        const std::string name = QStringLiteral("%1 wide, account %2, %3").arg(r.width).arg(r.account).arg(r.section).toStdString();
        EXPECT_EQ(model.wide(), r.width >= 900) << name;
        EXPECT_EQ(model.offered(), r.offered) << name;
        EXPECT_EQ(model.shown(), int(r.shown)) << name;
        // The fallback is worked out for display only. If it were written back, a passing resize
        // would lose the section the user had chosen.
        EXPECT_EQ(world.c.read(navigation::sectionProvider), r.state) << name << ": the state is never rewritten";
        EXPECT_EQ(model.account(), r.account) << name;
    }
}

// Crosses the 900 boundary in both directions with contacts stored, a section both layouts offer,
// so the same one must be shown on each side.
TEST(HomeModel, TheSectionSurvivesASwitchOfLayout)
{
    World world(json(R"({"section": "contacts"})"));
    shell::HomeModel model(&world.c);
    QSignalSpy changed(&model, &shell::HomeModel::changed);
    model.setWidth(1000);
    model.setWidth(899);
    EXPECT_FALSE(model.wide());
    EXPECT_EQ(model.shown(), int(AppSection::contacts));
    model.setWidth(901);
    EXPECT_EQ(model.shown(), int(AppSection::contacts));
    // Counted after the last crossing, so only the step from 901 to 1200 is judged. Both widths
    // are wide, hence no further signal.
    const int before = int(changed.size());
    model.setWidth(1200);
    EXPECT_EQ(changed.size(), before) << "a resize within one layout lays nothing out again";
}

// The list has one count per section, at the section's own number: recents is at 1 and voicemail
// at 3. The 5 there is 2 voicemails + 1 feedback + 2 chats.
TEST(HomeModel, BadgesComeFromTheLiveCounts)
{
    World world(json(R"({"section": "contacts", "badges": {"missed": 3, "voicemail": 2, "feedback": 1, "chat": 2}})"));
    shell::HomeModel model(&world.c);
    model.setWidth(1000);
    EXPECT_EQ(model.badges(), (QVariantList{0, 3, 0, 5, 0}));

    // Feedback is not named and stays at 1, so the inbox sum drops from 5 to 0 + 1 + 0 = 1.
    world.change(R"({"badges": {"chat": 0, "voicemail": 0}})");
    EXPECT_EQ(model.badges().at(int(AppSection::voicemail)).toInt(), 1) << "the feedback alone";
}

// Follows the seen mark through four stages: calls hidden, calls first shown, shown again with
// nothing missed, and a call missed while they are on display.
TEST(HomeModel, ShowingTheCallsMarksThemSeenOnce)
{
    World world(json(R"({"section": "contacts", "badges": {"missed": 3}})"));
    int writes = 0;
    // Counts through the provider's own listener, so the test sees what the preference reports and
    // not what the model claims.
    auto sub = world.c.listen(l10n::recentsSeenProvider, [&](const qint64&) { ++writes; });
    shell::HomeModel model(&world.c);
    model.setWidth(1000);
    // Work queued on the event loop gets its turn here. Without this a zero could merely mean that
    // the write had not happened yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(writes, 0) << "not while another section is shown";
    EXPECT_EQ(model.badges().at(int(AppSection::recents)).toInt(), 3);

    // Time moves on before the calls are shown, so that a mark taken now differs from the time the
    // world began with.
    world.clock->advance(std::chrono::minutes(1));
    model.show(int(AppSection::recents));
    // The badge is waited for, not read at once, because the mark and the count that follows from
    // it need not settle within show().
    KIVO_WAIT_EQ(model.badges().at(int(AppSection::recents)).toInt(), 0);
    EXPECT_EQ(writes, 1);
    // An unrelated badge changes and the section is left and entered again: two occasions on which
    // a careless model would write the mark a second time.
    world.change(R"({"badges": {"feedback": 1}})");
    model.show(int(AppSection::contacts));
    model.show(int(AppSection::recents));
    QCoreApplication::processEvents();
    EXPECT_EQ(writes, 1) << "nothing unseen: nothing is written again";

    world.clock->advance(std::chrono::minutes(1));
    // The calls are still on display from the last show(), so the new missed call has to be marked
    // without any change of section.
    world.change(R"({"badges": {"missed": 1}})");
    KIVO_WAIT_EQ(model.badges().at(int(AppSection::recents)).toInt(), 0);
    EXPECT_EQ(writes, 2) << "a new missed call while the calls are shown is seen at once";
}

// One model goes through all the steps in order, since whether a call takes the front depends on
// the calls that were there before it.
TEST(HomeModel, ACallTakesTheFrontWhenItStartsOrASecondOneRings)
{
    World world(json(R"({"section": "contacts", "callerPane": true})"));
    shell::HomeModel model(&world.c);
    model.setWidth(1000);
    // Attached after the model and its width are set, so that the totals start from zero with no
    // call.
    QSignalSpy forward(&model, &shell::HomeModel::uncover);
    EXPECT_TRUE(model.callerPaneDue());

    struct Step {
        const char* name;
        const char* calls;
        // A running total since the start, not a count for the step: a step that repeats the
        // number before it expects no signal.
        int broughtForward;
    };
    // The total rises when a starts, when b rings beside it and when d is dialled. Answering a
    // keeps the same call, and c rings behind b, so the first ringing call is still b and the
    // total stays at 2.
    const Step steps[] = {
        {"a call rings in", R"({"calls": [{"id": "a", "phase": "ringing", "direction": "incoming"}]})", 1},
        {"the same call is answered", R"({"calls": [{"id": "a", "phase": "active", "direction": "incoming"}]})", 1},
        {"a second call rings", R"({"calls": [{"id": "a", "phase": "active"}, {"id": "b", "phase": "ringing", "direction": "incoming"}]})", 2},
        {"it keeps ringing", R"({"calls": [{"id": "a", "phase": "active"}, {"id": "b", "phase": "ringing", "direction": "incoming"}]})", 2},
        {"a third rings behind it", R"({"calls": [{"id": "a", "phase": "active"}, {"id": "b", "phase": "ringing", "direction": "incoming"}, {"id": "c", "phase": "ringing", "direction": "incoming"}]})", 2},
        {"the calls end", R"({"calls": []})", 2},
        {"a new call is dialled", R"({"calls": [{"id": "d", "phase": "dialing"}]})", 3},
    };
    for (const Step& s : steps) {
        // The caller pane is opened again just before the last step, so the check after the loop
        // shows that this dialled call closed it.
        if (QByteArray(s.name) == "a new call is dialled")
            world.change(R"({"callerPane": true})");
        world.change(s.calls);
        EXPECT_EQ(forward.size(), s.broughtForward) << s.name;
    }
    EXPECT_FALSE(world.c.read(shell::callerPaneProvider)) << "bringing a call forward closes the caller pane";
    EXPECT_FALSE(world.c.read(navigation::callMinimizedProvider));
    EXPECT_TRUE(model.callUp());
    // The pane is not due for two reasons by now: it was closed, and a call is up.
    EXPECT_FALSE(model.callerPaneDue()) << "the phone panel shows the call";
}

// "Edit before calling" (from the caller pane, a row menu, a phone link) puts the number in the
// dial pad: the pane over it and whatever else lies over the shell close, and the keypad shows.
TEST(HomeModel, ANumberPutInTheDialPadIsUncovered)
{
    // Starts with the pane open and another section stored, so that both the closing and the move
    // to the keypad are visible changes.
    World world(json(R"({"section": "recents", "callerPane": true})"));
    shell::HomeModel model(&world.c);
    model.setWidth(1000);
    QSignalSpy uncovered(&model, &shell::HomeModel::uncover);
    // Only the container is passed, not the model: the model has to notice the number through the
    // providers it follows. Several things change at once, yet a single uncover is expected.
    calls::editBeforeCalling(world.c, QStringLiteral("*12#"));
    EXPECT_EQ(uncovered.size(), 1);
    EXPECT_FALSE(world.c.read(shell::callerPaneProvider));
    // The stored section is read, not shown(): at 1000 wide there is no keypad section to show,
    // and shown() would fall back to the calls.
    EXPECT_EQ(world.c.read(navigation::sectionProvider), AppSection::keypad);
}

// Every change of the current call rebuilds the menus, but only one that changes what they show
// tells the views: a call changes many times (its name, its phase on the way up) and the menu
// bar and the shortcuts re-read everything at each telling.
TEST(AppMenus, TellOnlyWhatChangesWhatTheyShow)
{
    World world(json(R"({"section": "contacts"})"));
    shell::AppMenuModel model(&world.c);
    QSignalSpy told(&model, &shell::AppMenuModel::menusChanged);
    // Flattens the third menu into one string, each label followed by + when enabled and - when
    // disabled, so a step can compare labels, order and enabled state together: \"Answer- Hang
    // Up+\".
    const auto callMenu = [&] {
        QStringList shown;
        for (const QVariant& v : model.menus().at(2).toMap().value(QStringLiteral("items")).toList()) {
            const QVariantMap item = v.toMap();
            shown << item.value(QStringLiteral("label")).toString() + (item.value(QStringLiteral("enabled")).toBool() ? "+" : "-");
        }
        return shown.join(u' ');
    };
    struct Step {
        const char* name;
        const char* calls;
        // A running total over the steps, like the menu text beside it read after each change.
        int told;
        const char* callMenu;
    };
    // Dialling enables Hang Up (1), becoming active enables Mute and Hold (2), and the end
    // disables all of them (3). The ringing call enables Answer and turns Hang Up into Decline
    // (4). Name, number and connecting alter nothing in the text, so the total stands still.
    const Step steps[] = {
        {"a call is dialled", R"({"calls": [{"id": "a", "phase": "dialing"}]})", 1, "Answer- Hang Up+ Mute- Hold-"},
        {"it learns its name", R"({"calls": [{"id": "a", "phase": "dialing", "name": "Reza"}]})", 1, "Answer- Hang Up+ Mute- Hold-"},
        {"it connects", R"({"calls": [{"id": "a", "phase": "connecting", "name": "Reza"}]})", 1, "Answer- Hang Up+ Mute- Hold-"},
        {"it is active", R"({"calls": [{"id": "a", "phase": "active", "name": "Reza"}]})", 2, "Answer- Hang Up+ Mute+ Hold+"},
        {"its number changes", R"({"calls": [{"id": "a", "phase": "active", "number": "103"}]})", 2, "Answer- Hang Up+ Mute+ Hold+"},
        {"it ends", R"({"calls": [{"id": "a", "phase": "ended"}]})", 3, "Answer- Hang Up- Mute- Hold-"},
        {"it goes", R"({"calls": []})", 3, "Answer- Hang Up- Mute- Hold-"},
        {"a call rings in", R"({"calls": [{"id": "b", "phase": "ringing", "direction": "incoming"}]})", 4, "Answer+ Decline+ Mute- Hold-"},
    };
    for (const Step& s : steps) {
        world.change(s.calls);
        EXPECT_EQ(told.size(), s.told) << s.name;
        // Compared on the silent steps too: no signal is right only if the menu really reads the
        // same as before.
        EXPECT_EQ(callMenu(), QString::fromUtf8(s.callMenu)) << s.name;
    }
}

// With an account the narrow layout has no settings tab. The settings open as a panel over another
// section, which is why tabs and panel are followed together here.
TEST(HomeModel, NarrowKeepsVisitedSectionsAndTheSettingsPanelGivesWayToACall)
{
    World world(json(R"({"section": "contacts"})"));
    shell::HomeModel model(&world.c);
    model.setWidth(600);
    model.show(int(AppSection::keypad));
    model.show(int(AppSection::recents));
    // Contacts counts as visited because the model starts on it. The keypad was visited in between
    // but is not among the kept tabs, and the order is that of the first visit.
    EXPECT_EQ(model.tabs(), sections({AppSection::contacts, AppSection::recents}));

    model.show(int(AppSection::settings));
    EXPECT_TRUE(model.settingsOpen());
    EXPECT_EQ(model.shown(), int(AppSection::recents)) << "the first section lies under the panel";
    // Only the panel gives way: settings stays the stored section during the call, which is how
    // the panel can come back without being asked for.
    world.change(R"({"calls": [{"id": "a", "phase": "ringing", "direction": "incoming"}]})");
    EXPECT_FALSE(model.settingsOpen()) << "an incoming call closes the panel";
    EXPECT_EQ(model.clearance(), 0) << "the call page covers the app";
    world.change(R"({"calls": []})");
    EXPECT_TRUE(model.settingsOpen()) << "and it opens again after the call";
    // Going back leaves the settings for the section under the panel.
    model.back();
    EXPECT_EQ(model.shown(), int(AppSection::recents));
}

TEST(HomeModel, TheAccessoryIsNowPlayingThenTheCallElsewhereThenNone)
{
    // Both candidates are present at the start, so the first expectation tests which one wins and
    // not merely that one appears.
    World world(json(R"({"callElsewhere": true,
        "playback": {"title": "Reza", "playing": true, "position": 10, "duration": 60}})"));
    shell::HomeModel model(&world.c);
    model.setWidth(600);
    EXPECT_EQ(model.accessory(), int(shell::Accessory::nowPlaying));
    // Kept for a comparison at the end, so the test does not depend on the exact heights of the
    // bar and the accessory.
    const double withAccessory = model.clearance();
    // An empty playback object takes the recording away. The call elsewhere was true all along and
    // now gets the place.
    world.change(R"({"playback": {}})");
    EXPECT_EQ(model.accessory(), int(shell::Accessory::callElsewhere));
    world.change(R"({"callElsewhere": false})");
    EXPECT_EQ(model.accessory(), int(shell::Accessory::none));
    EXPECT_LT(model.clearance(), withAccessory);
    // A recording is loaded again, though paused, but it is being viewed, so the accessory would
    // only repeat the player.
    world.change(R"({"playback": {"title": "Reza", "playing": false, "position": 10, "duration": 60, "viewing": 1}})");
    EXPECT_EQ(model.accessory(), int(shell::Accessory::none)) << "the full player is on screen";
}

// Reports are judged one after another but the result reaches listFade() later, so this test has
// to separate what is true at once from what must be waited for.
TEST(HomeModel, TheListFadeIsOnForANewSectionUntilItsListEnds)
{
    World world(json(R"({"section": "recents"})"));
    shell::HomeModel model(&world.c);
    model.setWidth(1000);
    EXPECT_TRUE(model.listFade());
    using M = shell::HomeModel;
    // Three reports in one turn: 500 of 500 is the bottom, 400 of 500 has more below, and the
    // scroll then ends at 500 again. The last one decides, so the fade goes off.
    model.scrolled(M::ScrollUpdate, true, true, 500, 0, 500, 10, false);
    model.scrolled(M::ScrollUpdate, true, true, 400, 0, 500, -10, false);
    model.scrolled(M::ScrollEnd, true, true, 500, 0, 500, 0, false);
    EXPECT_TRUE(model.listFade()) << "applied after the frame";
    KIVO_WAIT_FOR(!model.listFade());
    // The list grows from 500 to 900 while the position stays at 500. There are 400 left below, so
    // the fade returns without any scrolling.
    model.scrolled(M::Metrics, true, true, 500, 0, 900, 0, false);
    KIVO_WAIT_FOR(model.listFade());
    model.scrolled(M::ScrollEnd, true, true, 900, 0, 900, 0, false);
    KIVO_WAIT_FOR(!model.listFade());
    // The fade was off just before, and here it is expected on immediately, with no wait: a new
    // section does not go through the delayed path.
    model.show(int(AppSection::contacts));
    EXPECT_TRUE(model.listFade()) << "a new section starts with its fade on";
}

// The same call id is used in every row, so title and status must follow changes within one call
// as well as its arrival.
TEST(CallGlance, WhoTheCallIsWithAndHowFarItHasGot)
{
    World world(json(R"({})"));
    shell::CallGlance glance(&world.c);
    EXPECT_FALSE(glance.up());
    struct Row {
        const char* call;
        const char* title;
        const char* status;
    };
    // Ringing without a direction reads as an outgoing call, hence \"Calling…\". A name of blanks
    // counts as no name and gives way to the number.
    const Row rows[] = {
        {R"({"id": "a", "phase": "dialing", "number": "102"})", "102", "Calling…"},
        {R"({"id": "a", "phase": "ringing", "number": "102"})", "102", "Calling…"},
        {R"({"id": "a", "phase": "ringing", "direction": "incoming", "number": "102", "name": "Reza Karimi"})",
            "Reza Karimi", "Incoming call"},
        {R"({"id": "a", "phase": "connecting", "number": "102", "name": "  "})", "102", "Connecting…"},
        {R"({"id": "a", "phase": "active", "number": "102", "name": "Reza Karimi"})", "Reza Karimi", "On call"},
    };
    for (const Row& r : rows) {
        world.change(QByteArray(R"({"calls": [)") + r.call + "]}");
        EXPECT_TRUE(glance.up()) << r.call;
        EXPECT_EQ(glance.title(), QString::fromUtf8(r.title)) << r.call;
        EXPECT_EQ(glance.status(), QString::fromUtf8(r.status)) << r.call;
    }
    world.change(R"({"calls": []})");
    EXPECT_FALSE(glance.up());
    EXPECT_EQ(glance.status(), "");
}

// The section's notice: only over a list it keeps showing, the server's trouble first.
TEST(SectionTrouble, SaysWhatIsWrongOverTheListItKeeps)
{
    const QString refused = QStringLiteral("Could not reach https://pbx.example.com (Connection refused).");
    const QString failed = QStringLiteral("Kivo returned 500.");
    // A plain table over troubleText, which takes both states as arguments and needs no container.
    // A default ServerLink stands for a server that answers, and the first field of the list says
    // whether there is a list to keep.
    const struct {
        const char* name;
        data::ServerLink server;
        shell::SectionList list;
        std::optional<QString> text;
    } cases[] = {
        {"all well", {}, {true, {}}, std::nullopt},
        {"no list: the section's own state tells", {false, refused}, {false, failed}, std::nullopt},
        {"the server is away", {false, refused}, {true, {}}, refused},
        {"the server is away and the fetch failed", {false, refused}, {true, failed}, refused},
        {"the fetch failed", {}, {true, failed}, failed},
    };
    for (const auto& k : cases)
        EXPECT_EQ(shell::troubleText(k.server, k.list), k.text) << k.name;
}

// The same rule through the live model, with a history provider whose answers the test controls.
TEST(SectionTrouble, FollowsTheListAndTheServerAndTriesAgain)
{
    state::Container c;
    // A settled session with nobody in it, put in place before the model so that nothing here
    // waits for a sign-in.
    c.overrideWith(session::sessionProvider,
        state::overrideValue(session::sessionProvider, session::SessionState::data(std::nullopt)));
    // The provider's callback holds both variables by reference, so the test can count fetches and
    // change the outcome between them.
    int builds = 0;
    bool fail = false;
    const QString refused = QStringLiteral("Could not reach https://pbx.example.com (Connection refused).");
    c.overrideWith(data::historyProvider, std::make_shared<state::AsyncProvider<api::HistoryPage>>(
        "history", [&](state::Ref&, state::Resolver<api::HistoryPage> done) {
            ++builds;
            // Answered from the event loop, as the server's are.
            QTimer::singleShot(0, [done, fail = fail, refused] {
                // The flag was copied when the fetch began: changing it afterwards affects the
                // next fetch, not one already on its way.
                if (fail)
                    return done.fail(std::make_exception_ptr(api::KivoApiException(refused)));
                done(api::HistoryPage{});
            });
        }));
    shell::SectionTroubleModel model(&c);
    model.setSection(int(AppSection::recents));
    EXPECT_FALSE(model.shown());

    // The notice needs a list as well as the trouble, and the first fetch is answered from the
    // event loop, so it is waited for.
    c.notifier(data::serverLinkProvider).reached(false, refused);
    KIVO_WAIT_FOR(model.shown());
    EXPECT_EQ(model.text(), refused);
    c.notifier(data::serverLinkProvider).reached(true, {});
    KIVO_WAIT_FOR(!model.shown());

    // "Try again" fetches the section's list again, as Refresh does.
    fail = true;
    // Busy is expected straight after the call, before the event loop has run, and ends once the
    // answer is in, whether it failed or not.
    model.retry();
    EXPECT_TRUE(model.busy());
    KIVO_WAIT_FOR(!model.busy());
    // One fetch when the section was set and one for the retry. The server going away and coming
    // back caused none.
    EXPECT_EQ(builds, 2);
    EXPECT_TRUE(model.shown()) << "the older list stays, and the notice says why it is old";
    // The server link reads as reached again by now, so this text comes from the failed fetch.
    EXPECT_EQ(model.text(), refused);
    fail = false;
    model.retry();
    KIVO_WAIT_FOR(!model.busy());
    EXPECT_FALSE(model.shown());

    // The server's trouble is raised once more after the switch, so the notice stays away because
    // of the section and not for lack of trouble.
    model.setSection(int(AppSection::keypad));
    c.notifier(data::serverLinkProvider).reached(false, refused);
    c.flush();
    EXPECT_FALSE(model.shown()) << "the keypad has no list of the server's";
}
