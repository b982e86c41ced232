#pragma once
// A state container signed in to the local Kivo server, for tests of the server-data
// providers: a fake clock, a session the test can replace, no machine network watch, and
// (unless the test wants the real stream) an event stream that stays silent, so only the
// test raises topics.
#include "core/data/kivo_topics.h"
#include "core/data/network_watch.h"
#include "core/data/server_events.h"
#include "core/l10n/preference_providers.h"
#include "core/session/session_providers.h"
#include "core/state/fake_clock.h"
#include "api_test_support.h"

#include <QTest>

namespace kivo::testing {

// The session the test publishes.
class TestSession : public state::Notifier<session::SessionState> {
public:
    session::SessionState build(state::Ref&) override { return session::SessionState::data(std::nullopt); }
    void set(std::optional<session::PhoneSession> s) { setState(session::SessionState::data(std::move(s))); }
};
inline const state::NotifierProvider<TestSession> testSessionProvider("testSession");

struct ProviderFixture {
    enum class Stream { silent, real };

    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    std::shared_ptr<data::NetworkWatch> watch = std::make_shared<data::NetworkWatch>();
    state::Container c;

    explicit ProviderFixture(Stream stream = Stream::silent, qint64 recentsSeenAt = 0)
    {
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        c.overrideWith(data::networkWatchProvider, state::overrideValue(data::networkWatchProvider, watch));
        c.overrideWith(l10n::recentsSeenProvider, state::overrideValue(l10n::recentsSeenProvider, recentsSeenAt));
        c.overrideWith(session::sessionProvider, std::make_shared<state::Provider<session::SessionState>>(
            "session", [](state::Ref& ref) { return ref.watch(testSessionProvider); }));
        if (stream == Stream::silent)
            c.overrideWith(data::kivoEventsProvider, std::make_shared<state::AsyncProvider<data::KivoEvent>>(
                "kivoEvents", [](state::Ref&, state::Resolver<data::KivoEvent>) {}));
    }

    // Signs in as extension 101 of `server` (the client keeps short limits). With
    // Limits::fakeClock the client's limits (waits for answers, silence) run on the fake clock.
    enum class Limits { wallClock, fakeClock };
    void signIn(const QString& server, const QString& token, Limits limits = Limits::wallClock)
    {
        session::PhoneSession s;
        sip::SipAccount account;
        account.username = QStringLiteral("101");
        s.accounts = {account};
        s.api = std::make_shared<api::KivoApi>(server, token);
        if (limits == Limits::fakeClock)
            s.api->setClock(clock);
        c.notifier(testSessionProvider).set(s);
        c.flush();
    }
    void signOut()
    {
        c.notifier(testSessionProvider).set(std::nullopt);
        c.flush();
    }

    // An event of `name` settles into its topic (400 ms), and the providers that reload on it
    // start again.
    void raise(const QString& name)
    {
        c.notifier(data::kivoTopicsProvider).onEvent(name);
        clock->advance(std::chrono::milliseconds(400));
        c.flush();
    }

    // The value of `p` once it is not loading (watch `p` first, or it is released).
    template <class P>
    typename P::Value settled(const P& p)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c.read(p).isLoading(); }, 10000)) << p.name().toStdString();
        return c.read(p);
    }
};

} // namespace kivo::testing
