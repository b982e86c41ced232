// The display name edited on the account page against the local Kivo server, through the real
// session controller: the server stores it, the profile is refreshed, and the shell's account
// chip and the settings' account card show the new name. A name the server refuses leaves both
// as they were and says why.
#include "core/data/profile_sync.h"
#include "core/session/session_providers.h"
#include "core/state/fake_clock.h"
#include "features/settings/profile_sheet.h"
#include "features/settings/settings_home.h"
#include "features/shell/account_model.h"
#include "api_test_support.h"
#include "session_test_support.h"
#include "wait.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the session controller and the view models in one container, with only the secret store,
// the phone service and the clock replaced by fakes. SetUp signs in with a password and waits for
// the result, so each test starts with a loaded profile. A test then commits a name through
// ProfileModel, watches the other models follow, and asks the server separately what it has
// stored. The overrides must be in place before the session is first listened to, because that
// starts it.
class ProfileNameAgainstServer : public kivo::testing::LocalServerTest {
protected:
    void SetUp() override
    {
        LocalServerTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so this one has to
        // stop by itself before it uses the server.
        if (HasFatalFailure())
            return;
        c.overrideWith(session::sessionStoreProvider, state::overrideValue(session::sessionStoreProvider, store));
        c.overrideWith(sip::sipServiceProvider,
            state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(sip)));
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        data::bindSessionSeams(c);
        // Keeps the session provider listened to for the whole test, and starts it.
        m_keep = c.listen(session::sessionProvider, [](const session::SessionState&) {});
        // Signing in waits until the session has finished its own start, so the two can't overlap.
        KIVO_WAIT_FOR(!c.read(session::sessionProvider).isLoading());
        // Two levels: an empty optional means no answer yet, a null exception_ptr inside it means
        // the sign-in succeeded.
        std::optional<std::exception_ptr> done;
        c.notifier(session::sessionProvider)
            .signInWithPassword(server().address(), server().user(), server().password(),
                [&](std::exception_ptr e) { done = e; });
        KIVO_WAIT_FOR(done.has_value());
        ASSERT_EQ(*done, nullptr);
    }
    // Asks the server over its own request with its own token, past the container, so a name that
    // changed only in the client's state would not pass.
    QString storedName()
    {
        const auto me = server().request("GET", u"/api/phone/me"_s, {},
            {{"Authorization", "Bearer " + server().signIn().toUtf8()}});
        return me.object().value("user").toObject().value("displayName").toString();
    }

    state::Container c;
    QTemporaryDir folder;
    std::shared_ptr<session::test::MemorySecretStore> secrets = std::make_shared<session::test::MemorySecretStore>();
    // Built from folder and secrets, so it has to stay below both: members are initialised in the
    // order they are declared.
    std::shared_ptr<session::SessionStore> store = std::make_shared<session::SessionStore>(folder.path(), secrets);
    std::shared_ptr<session::test::FakeSipService> sip = std::make_shared<session::test::FakeSipService>();
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    // Last member, so it is released first, while the container it listens to is still alive.
    state::Subscription m_keep;
};

} // namespace

TEST_F(ProfileNameAgainstServer, ANewNameReachesTheHeader)
{
    shell::AccountModel chip(&c);
    settings::SettingsHomeModel home(&c);
    settings::ProfileModel profile(&c);
    const QString before = chip.displayName();
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(home.displayName(), before);
    // Connected before the commit so the signal can't be missed.
    QSignalSpy moved(&profile, &settings::ProfileModel::nameMoved);

    // Blanks around the name are the editor's, not the name's.
    EXPECT_EQ(profile.commitName(u"  Sara A.  "_s), u"  Sara A.  "_s);
    // The commit returns at once with the text as typed; the trimmed name appears only after the
    // server has answered and the profile is refreshed.
    KIVO_WAIT_EQ(chip.displayName(), u"Sara A."_s);
    EXPECT_EQ(home.displayName(), u"Sara A."_s);
    EXPECT_EQ(profile.displayName(), u"Sara A."_s);
    ASSERT_EQ(moved.size(), 1);
    // The second argument is the name as it was before the change.
    EXPECT_EQ(moved[0][1].toString(), before);
    EXPECT_EQ(storedName(), u"Sara A."_s);
}

TEST_F(ProfileNameAgainstServer, ARefusedNameLeavesTheHeaderAndSaysWhy)
{
    shell::AccountModel chip(&c);
    settings::ProfileModel profile(&c);
    const QString before = chip.displayName();
    QSignalSpy failed(&profile, &settings::ProfileModel::failed);
    server().script({{"path", "/api/phone/profile"}, {"method", "POST"}, {"status", 400},
        {"json", QJsonObject{{"error", "That name is taken."}}}});

    profile.commitName(u"Someone Else"_s);
    // Once the failure is reported the request is over, so the unchanged names below are the
    // outcome and not a state in between.
    KIVO_WAIT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), u"That name is taken."_s);
    EXPECT_EQ(chip.displayName(), before);
    EXPECT_EQ(profile.displayName(), before);
    EXPECT_EQ(storedName(), before);
}
