/*
 * Lets a test drive the sound code by hand: it replaces the outside inputs of the sound providers
 * in one container and records what the players are told. Calls, voicemails, the account and the
 * session each come from a small notifier, and the overriding provider watches it. A helper such
 * as show() sets the notifier and then flushes the container, so reactions have run when it
 * returns. Players, clock and files are fixed for the fixture's life. Time moves only when the
 * test advances the clock, while file work is real and has to be waited for with settle().
 */
#pragma once
// A container for the sound providers: fake players, a fake clock, the calls and the
// voicemail list as the test sets them, and the settings and history files in a folder of
// the test's own.
#include "fake_players.h"
#include "wait.h"
#include "core/data/data_providers.h"
#include "core/audio/call_view.h"
#include "core/audio/dial_history.h"
#include "core/audio/player_factory.h"
#include "core/audio/sound_providers.h"
#include "core/session/session_providers.h"
#include "core/state/fake_clock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace kivo::audio::test {

class CallFeed : public state::Notifier<CallViews> {
public:
    // No call is shown and no others exist until the test sets them.
    CallViews build(state::Ref&) override { return {}; }
    void set(CallViews v) { setState(std::move(v)); }
};
// Being inline, the provider is one object for every source file that includes this header; the
// same holds for the feeds below.
inline const state::NotifierProvider<CallFeed> callFeedProvider("callFeed");

using VoicemailList = state::AsyncValue<QList<api::Voicemail>>;
class VoicemailFeed : public state::Notifier<VoicemailList> {
public:
    // The list starts as loading, not as empty, so a test can tell the first list that arrives
    // from a later change.
    VoicemailList build(state::Ref&) override { return VoicemailList::loading(); }
    void set(VoicemailList v) { setState(std::move(v)); }
};
inline const state::NotifierProvider<VoicemailFeed> voicemailFeedProvider("voicemailFeed");

// The signed-in account of the dial history, as the test sets it.
class AccountFeed : public state::Notifier<QString> {
public:
    QString build(state::Ref&) override { return QStringLiteral("account-a"); }
    void set(QString a) { setState(std::move(a)); }
};
inline const state::NotifierProvider<AccountFeed> accountFeedProvider("accountFeed");

class SessionFeed : public state::Notifier<std::shared_ptr<api::KivoApi>> {
public:
    // There is no session until a test sets one.
    std::shared_ptr<api::KivoApi> build(state::Ref&) override { return nullptr; }
    void set(std::shared_ptr<api::KivoApi> a) { setState(std::move(a)); }
};
inline const state::NotifierProvider<SessionFeed> sessionFeedProvider("sessionFeed");

// The container is declared last and so destroyed first, while the folder, the clock and the
// players its providers use still exist.
struct SoundFixture {
    std::shared_ptr<FakePlayers> players = std::make_shared<FakePlayers>();
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    QTemporaryDir dir;
    state::Container c;

    // Nothing is read here, so every override is in place before any provider is built.
    SoundFixture()
    {
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        c.overrideWith(playerFactoryProvider, state::overrideValue(playerFactoryProvider, std::shared_ptr<PlayerFactory>(players)));
        c.overrideWith(soundsFileProvider, state::overrideValue(soundsFileProvider, std::make_shared<state::JsonStore>(path("sounds.json"))));
        c.overrideWith(dialHistoryFolderProvider, state::overrideValue(dialHistoryFolderProvider, dir.path()));
        // From here on the overrides are providers that watch a feed, because these values change
        // during a test; the ones above hold one value throughout.
        c.overrideWith(dialHistoryAccountProvider, std::make_shared<state::Provider<QString>>(
            "dialHistoryAccount", [](state::Ref& ref) { return ref.watch(accountFeedProvider); }));
        c.overrideWith(callViewsProvider, std::make_shared<state::Provider<CallViews>>(
            "callViews", [](state::Ref& ref) { return ref.watch(callFeedProvider); }));
        c.overrideWith(data::voicemailProvider, std::make_shared<state::Provider<VoicemailList>>(
            "voicemail", [](state::Ref& ref) { return ref.watch(voicemailFeedProvider); }));
        c.overrideWith(session::apiProvider, std::make_shared<state::Provider<std::shared_ptr<api::KivoApi>>>(
            "api", [](state::Ref& ref) { return ref.watch(sessionFeedProvider); }));
    }

    QString path(const char* name) const { return QDir(dir.path()).filePath(QLatin1String(name)); }

    // Both parts are replaced together, so leaving out `others` also removes the other calls shown
    // before.
    void show(std::optional<CallView> shown, QList<CallView> others = {})
    {
        c.notifier(callFeedProvider).set({std::move(shown), std::move(others)});
        c.flush();
    }
    void voicemails(VoicemailList v)
    {
        c.notifier(voicemailFeedProvider).set(std::move(v));
        c.flush();
    }
    void account(const QString& key)
    {
        c.notifier(accountFeedProvider).set(key);
        c.flush();
    }
    void session(std::shared_ptr<api::KivoApi> a)
    {
        c.notifier(sessionFeedProvider).set(std::move(a));
        c.flush();
    }
    // The first use builds the sounds inside the container; the reference belongs to the container
    // and must not outlive the fixture.
    KivoSounds& sounds() { return *c.read(kivoSoundsProvider); }
    // Waits until the file work of `file` has finished.
    static bool settle(const state::JsonStore& file) { return QTest::qWaitFor([&] { return file.isIdle(); }, 5000); }
};

// Every other field keeps its default; a test sets flags such as `muted` or `answered` on the
// result.
inline CallView call(const char* id, bool outgoing, CallView::Stage stage)
{
    CallView c;
    c.id = QString::fromLatin1(id);
    c.outgoing = outgoing;
    c.stage = stage;
    return c;
}

} // namespace kivo::audio::test
