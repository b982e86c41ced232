#include "playback_fixture.h"
#include "root/recording_seams.h"
#include "features/shell/now_playing.h"
#include "root/root_model.h"
#include "root/root_state.h"
#include "features/calls/dial_controller.h"
#include "features/shell/home_sources.h"
#include "features/shell/search_session.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/inbox_state.h"
#include "features/history/caller_actions.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/platform/device_contacts.h"
#include "core/session/session_providers.h"
#include "features/settings/settings_view.h"
#include "features/inbox/voicemail/feedback_view_data.h"
#include "features/inbox/voicemail/voicemail_greetings.h"
#include "core/navigation/navigation.h"
#include "core/data/data_providers.h"
#include "core/sip/sip_providers.h"
#include "../features/calls/fake_engine.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using root::RootScreen;
using root::SessionPhase;
using call_ui::DesktopMode;

TEST(RootScreenChoice, FollowsSessionAndDesktopMode)
{
    struct Row {
        SessionPhase session;
        DesktopMode mode;
        RootScreen screen;
    };
    const Row rows[] = {
        {SessionPhase::signedOut, DesktopMode::full, RootScreen::connect},
        {SessionPhase::signedOut, DesktopMode::incomingBanner, RootScreen::connect},
        {SessionPhase::failed, DesktopMode::full, RootScreen::connect},
        {SessionPhase::failed, DesktopMode::incomingBanner, RootScreen::connect},
        {SessionPhase::signedIn, DesktopMode::incomingBanner, RootScreen::banner},
        {SessionPhase::signedIn, DesktopMode::full, RootScreen::home},
        {SessionPhase::loading, DesktopMode::full, RootScreen::loading},
        {SessionPhase::loading, DesktopMode::incomingBanner, RootScreen::loading},
    };
    for (const Row& r : rows)
        EXPECT_EQ(root::chooseScreen(r.session, r.mode), r.screen) << int(r.session) << " " << int(r.mode);
}

namespace {
// A session phase the test moves by hand.
class PhaseController : public state::Notifier<SessionPhase> {
public:
    SessionPhase build(state::Ref&) override { return SessionPhase::loading; }
    void set(SessionPhase p) { setState(p); }
};
const state::NotifierProvider<PhaseController> testPhase("testPhase");
// The window's form, moved by hand in place of the desktop coordinator.
class ModeController : public state::Notifier<DesktopMode> {
public:
    DesktopMode build(state::Ref&) override { return DesktopMode::full; }
    void set(DesktopMode m) { setState(m); }
};
const state::NotifierProvider<ModeController> testMode("testMode");
const state::Provider<SessionPhase> phaseFromTest("phase", [](state::Ref& r) { return r.watch(testPhase); });
} // namespace

TEST(RootModel, SignOutFromAnotherDeviceReplacesTheBanner)
{
    state::Container c;
    c.overrideWith(root::sessionPhaseProvider,
        std::make_shared<state::Provider<SessionPhase>>("phase", [](state::Ref& r) { return r.watch(testPhase); }));
    c.overrideWith(call_ui::desktopModeProvider,
        std::make_shared<state::Provider<DesktopMode>>("mode", [](state::Ref& r) { return r.watch(testMode); }));
    root::RootModel model(&c);
    EXPECT_EQ(model.screen(), QStringLiteral("loading"));

    c.notifier(testPhase).set(SessionPhase::signedIn);
    c.flush();
    EXPECT_EQ(model.screen(), QStringLiteral("home"));

    c.notifier(testMode).set(DesktopMode::incomingBanner);
    c.flush();
    EXPECT_EQ(model.screen(), QStringLiteral("banner"));

    QSignalSpy changed(&model, &root::RootModel::screenChanged);
    c.notifier(testPhase).set(SessionPhase::signedOut);
    c.flush();
    EXPECT_EQ(model.screen(), QStringLiteral("connect"));
    EXPECT_EQ(changed.count(), 1);
}

TEST(RootModel, InterfaceKeyChangesRebuildAndSetDirection)
{
    state::Container c;
    struct KeyController : state::Notifier<root::InterfaceKey> {
        root::InterfaceKey build(state::Ref&) override { return {}; }
    };
    static const state::NotifierProvider<KeyController> key("key");
    c.overrideWith(root::interfaceKeyProvider, std::make_shared<state::Provider<root::InterfaceKey>>(
                                                   "k", [](state::Ref& r) { return r.watch(key); }));
    root::RootModel model(&c);
    QSignalSpy changed(&model, &root::RootModel::interfaceChanged);
    EXPECT_FALSE(model.rightToLeft());

    c.notifier(key).setState(root::InterfaceKey{QStringLiteral("fa"), QStringLiteral("all"), true});
    c.flush();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(model.rightToLeft());
    EXPECT_EQ(model.rebuildKey(), QStringLiteral("fa|all"));

    // The same key again builds nothing anew.
    c.notifier(key).setState(root::InterfaceKey{QStringLiteral("fa"), QStringLiteral("all"), true});
    c.flush();
    EXPECT_EQ(changed.count(), 1);

    c.notifier(key).setState(root::InterfaceKey{QStringLiteral("fa"), QStringLiteral("latin"), true});
    c.flush();
    EXPECT_EQ(changed.count(), 2);
}

TEST(ShellSeams, ALinkReplacesTheDialFieldWithoutTypingIt)
{
    state::Container c;
    root::bindShellSeams(c);
    const auto field = c.read(calls::dialerNumberProvider);
    field->setText(QStringLiteral("555"));
    // Typing reaches the keypad sounds and the field through the dialer input.
    QSignalSpy typed(c.read(navigation::dialerInputProvider).get(), &navigation::DialerInput::input);
    c.read(call_ui::shellActionsProvider).editBeforeCalling(QStringLiteral("*12#34"));
    EXPECT_EQ(field->text(), QStringLiteral("*12#34"));
    EXPECT_EQ(typed.count(), 0);
    EXPECT_EQ(c.read(navigation::sectionProvider), navigation::AppSection::keypad);
}

TEST(ShellSeams, TheNowPlayingCapsuleFollowsTheRecordingEngine)
{
    recording::test::PlaybackFixture f;
    root::bindRecordingSeams(f.c);
    f.signIn();
    api::CallRecord call = recording::test::callWith("c1", {QStringLiteral("mixed")}, 80s);
    call.number = QStringLiteral("09121234567");
    f.engine().open(call, QStringLiteral("Sara"), true);
    f.player(QStringLiteral("rec-c1"))->reportPosition(20s);
    f.c.flush();
    shell::Playback p = f.c.read(shell::playbackProvider);
    EXPECT_TRUE(shell::capsuleShown(p));
    EXPECT_EQ(p.title, QStringLiteral("Sara"));
    EXPECT_EQ(p.number, call.number);
    EXPECT_EQ(shell::remainingTime(p), 60.0);

    // The capsule's buttons drive the engine.
    f.c.notifier(shell::playbackProvider).toggle();
    EXPECT_FALSE(f.state().playing);
    f.engine().viewing(true);
    f.c.flush();
    EXPECT_FALSE(shell::capsuleShown(f.c.read(shell::playbackProvider))); // a full player shows it
    f.c.notifier(shell::playbackProvider).stop();
    f.c.flush();
    EXPECT_EQ(f.state().call, std::nullopt);
    p = f.c.read(shell::playbackProvider);
    EXPECT_FALSE(p.loaded);
    EXPECT_EQ(p.viewing, 1);
}

// A missed-call notification's "Call back" is placed the way the dial pad places a call: on the
// line it rang on, refused while another call connects, and never to a caller without a number.
TEST(ShellSeams, TheCoordinatorPlacesCallsAsTheDialPadDoes)
{
    state::Container c;
    root::bindShellSeams(c);
    auto engine = std::make_shared<calls::test::RecordingEngine>();
    c.overrideWith(sip::sipServiceProvider, state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));
    const call_ui::ShellActions actions = c.read(call_ui::shellActionsProvider);
    actions.placeCall(QStringLiteral("102"), 2);
    actions.placeCall(QStringLiteral("Anonymous"), 2);
    EXPECT_EQ(engine->dialled, (QList<calls::test::RecordingEngine::Dialled>{{QStringLiteral("102"), 2}}));
    engine->block = sip::NewCallBlock::connecting;
    actions.placeCall(QStringLiteral("103"), 1);
    EXPECT_EQ(engine->dialled.size(), 1);
    EXPECT_EQ(c.read(sip::callNoticeProvider), QStringLiteral("Wait for this call to connect before making another."));
}

// The narrow shell's "Call on your other device" and the room its bottom bar keeps for it follow
// the continue-call offer: there while a call runs elsewhere and this device has none.
TEST(ShellSeams, TheBottomBarOffersACallRunningElsewhere)
{
    api::LiveCall elsewhere;
    elsewhere.id = QStringLiteral("c1");
    elsewhere.number = QStringLiteral("09121234567");
    elsewhere.startedAt = QDateTime::currentDateTime();
    sip::CallInfo::Fields fields;
    fields.id = QStringLiteral("here");
    fields.phase = sip::CallPhase::active;
    const sip::CallInfo own(fields);
    const struct {
        const char* name;
        QList<api::LiveCall> elsewhere;
        std::optional<sip::CallInfo> here;
        bool offered;
    } cases[] = {
        {"a call on another device", {elsewhere}, std::nullopt, true},
        {"none anywhere", {}, std::nullopt, false},
        {"a call here as well", {elsewhere}, own, false},
    };
    for (const auto& k : cases) {
        state::Container c;
        root::bindShellSeams(c);
        c.overrideWith(data::otherDeviceCallsProvider, state::overrideValue(data::otherDeviceCallsProvider,
            state::AsyncValue<QList<api::LiveCall>>::data(k.elsewhere)));
        c.overrideWith(sip::currentCallProvider, state::overrideValue(sip::currentCallProvider, k.here));
        auto keep = c.listen(shell::callElsewhereProvider, [](bool) {});
        EXPECT_EQ(c.read(shell::callElsewhereProvider), k.offered) << k.name;
    }
}

// The Inbox's badge counts the new feedback recordings and the unread chat messages of the
// lists as loaded; while a list is still loading, or being tried again after a failure that
// may pass, its part is not known (and not 0). A failure that trying again does not change
// leaves nothing to count.
TEST(ShellSeams, TheInboxBadgeCountsWhatItsListsHoldOnceLoaded)
{
    using Conversations = state::AsyncValue<QList<inbox::ChatConversation>>;
    using Feedback = state::AsyncValue<inbox::FeedbackData>;
    auto failure = [](std::optional<int> status) {
        return std::make_exception_ptr(api::KivoApiException(QStringLiteral("no"), status));
    };
    inbox::FeedbackItem fresh, heard;
    fresh.isNew = true;
    inbox::ChatConversation unread, read;
    unread.unread = 3;
    struct Row {
        const char* name;
        Conversations chats;
        Feedback feedback;
        std::optional<int> chatCount, feedbackCount;
    };
    const Row rows[] = {
        {"both loaded", Conversations::data({unread, read}), Feedback::data({{fresh, heard, fresh}, {}}), 3, 2},
        {"loading", Conversations::loading(), Feedback::loading(), std::nullopt, std::nullopt},
        {"a server error, tried again", Conversations::failure(failure(500)), Feedback::failure(failure(503)),
         std::nullopt, std::nullopt},
        {"no answer, tried again", Conversations::failure(failure(std::nullopt)), Feedback::failure(failure(std::nullopt)),
         std::nullopt, std::nullopt},
        {"not there at all", Conversations::failure(failure(404)), Feedback::failure(failure(404)), 0, 0},
        {"a reload that failed keeps the count", Conversations::data({unread}).failed(failure(500)),
         Feedback::data({{fresh}, {}}).failed(failure(500)), 3, 1},
    };
    for (const Row& r : rows) {
        state::Container c;
        root::bindShellSeams(c);
        c.overrideWith(inbox::chatConversationsProvider, state::overrideValue(inbox::chatConversationsProvider, r.chats));
        c.overrideWith(inbox::feedbackProvider, state::overrideValue(inbox::feedbackProvider, r.feedback));
        auto chats = c.listen(shell::unreadChatProvider, [](std::optional<int>) {});
        auto feedback = c.listen(shell::unreadFeedbackProvider, [](std::optional<int>) {});
        EXPECT_EQ(c.read(shell::unreadChatProvider), r.chatCount) << r.name;
        EXPECT_EQ(c.read(shell::unreadFeedbackProvider), r.feedbackCount) << r.name;
    }
}

// The voicemail mark of a call (and "Voicemail they left" on the caller page) opens the Inbox on
// that voicemail alone, also when the Inbox was last left on Chats; the search's way in flashes
// the voicemail it found among all of them instead.
TEST(ShellSeams, ACallsVoicemailOpensTheInboxOnThatVoicemailAlone)
{
    state::Container c;
    root::bindShellSeams(c);
    c.notifier(inbox::inboxKindProvider).set(inbox::InboxKind::chat);
    c.read(history::callerActionsProvider).openVoicemail(u"vm-7"_s);
    c.flush();
    EXPECT_EQ(c.read(inbox::inboxKindProvider), inbox::InboxKind::voicemail);
    EXPECT_EQ(c.read(inbox::voicemailFocusProvider), std::optional(u"vm-7"_s));
    EXPECT_EQ(c.read(navigation::sectionProvider), navigation::AppSection::voicemail);

    c.read(shell::searchActionsProvider).openVoicemail(u"vm-8"_s);
    c.flush();
    EXPECT_EQ(c.read(inbox::voicemailFocusProvider), std::nullopt);
    EXPECT_EQ(c.read(inbox::voicemailFoundProvider), std::optional(u"vm-8"_s));
}

// Reloading the Inbox (its voicemail list pulled down, the menu's Reload) is done once the
// voicemail list is back, and only then fetches the feedback recordings again.
TEST(ShellSeams, ReloadingTheInboxFetchesTheFeedbackOnceTheVoicemailIsBack)
{
    using Voicemails = QList<api::Voicemail>;
    state::Container c;
    root::bindShellSeams(c);
    std::vector<state::Resolver<Voicemails>> voicemailAsked;
    int feedbackFetches = 0;
    c.overrideWith(data::voicemailProvider, std::make_shared<state::AsyncProvider<Voicemails>>(
        data::voicemailProvider.name(), [&](state::Ref&, state::Resolver<Voicemails> done) { voicemailAsked.push_back(done); }));
    c.overrideWith(inbox::feedbackProvider, std::make_shared<state::AsyncProvider<inbox::FeedbackData>>(
        inbox::feedbackProvider.name(), [&](state::Ref&, state::Resolver<inbox::FeedbackData> done) {
            ++feedbackFetches;
            done({});
        }));
    auto keepVoicemail = c.listen(data::voicemailProvider, [](const auto&) {});
    auto keepFeedback = c.listen(inbox::feedbackProvider, [](const auto&) {});
    voicemailAsked.back()({});
    c.flush();
    ASSERT_EQ(feedbackFetches, 1);

    bool done = false;
    navigation::reloadSection(c, navigation::AppSection::voicemail, [&](std::exception_ptr) { done = true; });
    c.flush();
    ASSERT_EQ(voicemailAsked.size(), 2u);
    EXPECT_FALSE(done);
    EXPECT_EQ(feedbackFetches, 1) << "the feedback waits for the voicemail list";
    voicemailAsked.back()({});
    c.flush();
    EXPECT_TRUE(done);
    EXPECT_EQ(feedbackFetches, 2);
}

// The settings list their Voicemail page only while the last loaded greetings hold a mailbox:
// not before the first load, not after a failed one, not for an empty list; a failed reload
// keeps the list it had.
TEST(ShellSeams, TheSettingsListVoicemailWhileThereAreGreetings)
{
    using Greetings = state::AsyncValue<QList<inbox::MailboxGreetings>>;
    const QList<inbox::MailboxGreetings> one{inbox::MailboxGreetings{}};
    const auto failure = std::make_exception_ptr(std::runtime_error("offline"));
    const struct {
        const char* name;
        Greetings value;
        bool listed;
    } cases[] = {
        {"loading the first time", Greetings::loading(), false},
        {"the first load failed", Greetings::failure(failure), false},
        {"no mailbox", Greetings::data({}), false},
        {"one mailbox", Greetings::data(one), true},
        {"a failed reload", Greetings::data(one).failed(failure), true},
    };
    for (const auto& k : cases) {
        state::Container c;
        root::bindShellSeams(c);
        c.overrideWith(inbox::voicemailGreetingsProvider, state::overrideValue(inbox::voicemailGreetingsProvider, k.value));
        auto keep = c.listen(settings::greetingsListedProvider, [](bool) {});
        EXPECT_EQ(c.read(settings::greetingsListedProvider), k.listed) << k.name;
    }
}

// The search says it is still searching while the conversations load, never while only the
// feedback recordings do (those are found by a whole share id alone).
TEST(ShellSeams, TheSearchWaitsForTheChatsButNotForTheFeedback)
{
    using Chats = state::AsyncValue<QList<inbox::ChatConversation>>;
    using Feedback = state::AsyncValue<inbox::FeedbackData>;
    inbox::ChatConversation planning;
    planning.id = QStringLiteral("c1");
    planning.title = QStringLiteral("Planning");
    const struct {
        const char* name;
        Chats chats;
        Feedback feedback;
        bool searching;
        int rows;
    } cases[] = {
        {"the chats load", Chats::loading(), Feedback::data({}), true, 0},
        {"the feedback loads", Chats::data({planning}), Feedback::loading(), false, 1},
        {"both are in", Chats::data({planning}), Feedback::data({}), false, 1},
    };
    for (const auto& k : cases) {
        state::Container c;
        root::bindShellSeams(c);
        c.overrideWith(inbox::chatConversationsProvider, state::overrideValue(inbox::chatConversationsProvider, k.chats));
        c.overrideWith(inbox::feedbackProvider, state::overrideValue(inbox::feedbackProvider, k.feedback));
        c.overrideWith(data::directoryProvider, state::overrideValue(data::directoryProvider,
            state::AsyncValue<api::DirectoryResult>::data({})));
        c.overrideWith(data::historyProvider, state::overrideValue(data::historyProvider,
            state::AsyncValue<api::HistoryPage>::data({})));
        c.overrideWith(data::voicemailProvider, state::overrideValue(data::voicemailProvider,
            state::AsyncValue<QList<api::Voicemail>>::data({})));
        c.overrideWith(data::phoneCodesProvider, state::overrideValue(data::phoneCodesProvider,
            state::AsyncValue<QList<api::PhoneCode>>::data({})));
        c.overrideWith(platform::deviceContactsProvider, state::overrideValue(platform::deviceContactsProvider,
            state::AsyncValue<platform::DeviceContacts>::data({})));
        c.overrideWith(session::sessionProfileProvider, state::overrideValue(session::sessionProfileProvider, {}));
        shell::SearchSession search(c, [] {});
        search.setText(QStringLiteral("plan"));
        EXPECT_EQ(search.loading(), k.searching) << k.name;
        EXPECT_EQ(search.rowCount(), k.rows) << k.name;
    }
}
