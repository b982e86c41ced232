// The connect screen's model with the real session controller against the local Kivo server
// (the credential store in memory, a call engine that records): what the error line says when
// a sign-in or the saved one fails, and how the user gets back in.
#include "features/onboarding/connect_model.h"

#include "core/data/profile_sync.h"
#include "core/session/session_providers.h"
#include "installed.h"
#include "server_fixture.h"
#include "session_test_support.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivo;
using namespace Qt::Literals::StringLiterals;
using onboarding::ConnectModel;

namespace {

// One run of the app over a folder and a credential store that outlive it.
struct App {
    std::shared_ptr<session::test::FakeSipService> sip = std::make_shared<session::test::FakeSipService>();
    state::Container container;
    explicit App(const std::shared_ptr<session::SessionStore>& store)
    {
        container.overrideWith(session::sessionStoreProvider, state::overrideValue(session::sessionStoreProvider, store));
        container.overrideWith(sip::sipServiceProvider,
            state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(sip)));
        data::bindSessionSeams(container);
    }
    session::SessionState session() { return container.read(session::sessionProvider); }
    bool restored()
    {
        return QTest::qWaitFor([&] { return !session().isLoading(); }, 10000);
    }
    bool signedIn()
    {
        const session::SessionState s = session();
        return s.settled() && s.settled()->has_value();
    }
};

struct Folder {
    QTemporaryDir dir;
    std::shared_ptr<session::test::MemorySecretStore> secrets = std::make_shared<session::test::MemorySecretStore>();
    std::shared_ptr<session::SessionStore> store = std::make_shared<session::SessionStore>(dir.path(), secrets);
};

bool settled(ConnectModel& model)
{
    return QTest::qWaitFor([&] { return !model.busy(); }, 15000);
}

void signInWithCode(ConnectModel& model, const QString& server, const QString& code)
{
    model.setServer(server);
    model.setCode(code);
    model.submit();
}

} // namespace

TEST(ConnectScreenSignIn, EachFailureSaysWhatIsWrong)
{
    kivo::testing::KivoServerProcess server;
    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    Folder folder;
    App app(folder.store);
    ASSERT_TRUE(app.restored());
    ConnectModel model(&app.container);

    // A sign-in answer that holds no profile.
    server.script({{"path", "/api/phone/provision"}, {"json", QJsonObject{{"ok", true}}}, {"times", 1}});
    signInWithCode(model, server.address(), server.code());
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.error(), u"Unexpected response from %1."_s.arg(server.address()));

    // An address typed without its scheme is an https one: a server on this computer that
    // speaks plain http is named with what to type, not with the TLS library's words.
    const QString bare = u"127.0.0.1:%1"_s.arg(server.port());
    signInWithCode(model, bare, server.code());
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.error(), bare + u" does not answer over https. A server on this computer may use http: type http:// "
                                    "before its address."_s);
    EXPECT_FALSE(app.signedIn());

    // Cleartext to another machine: refused before any request, saying why.
    server.clearRequests();
    signInWithCode(model, u"http://kivo.example.com"_s, server.code());
    EXPECT_EQ(model.error(), u"Kivo connects to servers only over https, so that your sign-in is never sent in the clear. "
                             "Use the server's https address."_s);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(app.signedIn());
}

TEST(ConnectScreenSignIn, ARefusedCertificateIsNamed)
{
    ASSERT_TRUE(installed(u"openssl"_s));
    QTemporaryDir dir;
    const QString cert = dir.filePath(u"cert.pem"_s), key = dir.filePath(u"key.pem"_s);
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s, u"1"_s,
                                 u"-subj"_s, u"/CN=127.0.0.1"_s, u"-keyout"_s, key, u"-out"_s, cert});
    ASSERT_TRUE(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
    kivo::testing::KivoServerProcess server({}, {u"--tls-cert"_s, cert, u"--tls-key"_s, key});
    ASSERT_TRUE(server.start()) << server.failure().toStdString();

    Folder folder;
    App app(folder.store);
    ASSERT_TRUE(app.restored());
    ConnectModel model(&app.container);
    signInWithCode(model, server.address(), server.code());
    ASSERT_TRUE(settled(model));
    EXPECT_TRUE(model.error().startsWith(u"Kivo could not verify the security certificate of "_s + server.address() + u" ("_s))
        << model.error().toStdString();
    EXPECT_FALSE(app.signedIn());
}

TEST(ConnectScreenSignIn, TheServerErrorGoesOnceAnAddressIsTyped)
{
    Folder folder;
    App app(folder.store);
    ASSERT_TRUE(app.restored());
    ConnectModel model(&app.container);
    model.submit();
    EXPECT_EQ(model.error(), u"Enter your Kivo server address."_s);
    model.setServer(u"  "_s);
    EXPECT_EQ(model.error(), u"Enter your Kivo server address."_s) << "blanks are still no address";
    model.setServer(u"kivo.example.com"_s);
    EXPECT_EQ(model.error(), QString());
}

// A keyring that is locked at start: the connect screen says why, keeps the saved server and
// offers to try again; trying again once it is unlocked opens the saved session, with no new
// device on the server.
TEST(ConnectScreenSignIn, ALockedKeyringAtStartCanBeTriedAgain)
{
    kivo::testing::KivoServerProcess server;
    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    Folder folder;
    {
        App first(folder.store);
        ASSERT_TRUE(first.restored());
        ConnectModel model(&first.container);
        signInWithCode(model, server.address(), server.code());
        ASSERT_TRUE(settled(model));
        ASSERT_TRUE(first.signedIn()) << model.error().toStdString();
    }
    server.clearRequests();

    const QString locked = u"The keyring refused access to Kivo's sign-in. Unlock the keyring and try again."_s;
    folder.secrets->failWith = locked;
    App again(folder.store);
    ASSERT_TRUE(again.restored());
    ConnectModel model(&again.container);
    EXPECT_EQ(model.error(), locked);
    EXPECT_TRUE(model.canRetry());
    EXPECT_EQ(model.server(), server.address()) << "the saved session's server stays in the field";

    model.retry();
    ASSERT_TRUE(settled(model));
    EXPECT_EQ(model.error(), locked) << "still locked";
    EXPECT_FALSE(again.signedIn());

    folder.secrets->failWith.clear();
    model.retry();
    ASSERT_TRUE(settled(model));
    EXPECT_TRUE(again.signedIn());
    EXPECT_TRUE(server.requests(u"/api/phone/provision"_s).isEmpty());
    EXPECT_TRUE(server.requests(u"/api/phone/login"_s).isEmpty());
    EXPECT_EQ(server.requests(u"/api/phone/me"_s).size(), 1) << "the saved session, with its own token";
}

// After the user signs out, the connect screen offers the same server again, without an error.
TEST(ConnectScreenSignIn, SigningOutKeepsTheServer)
{
    kivo::testing::KivoServerProcess server;
    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    Folder folder;
    App app(folder.store);
    ASSERT_TRUE(app.restored());
    {
        ConnectModel model(&app.container);
        signInWithCode(model, server.address(), server.code());
        ASSERT_TRUE(settled(model));
        ASSERT_TRUE(app.signedIn());
    }
    bool out = false;
    app.container.notifier(session::sessionProvider).signOut([&](std::exception_ptr) { out = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return out && !app.signedIn(); }, 10000));
    ConnectModel shown(&app.container);
    EXPECT_EQ(shown.server(), server.address());
    EXPECT_EQ(shown.error(), QString());
}

// The server no longer takes this device's token (restarted, or the device signed out
// elsewhere): the connect screen names the server again and says that the session ended.
TEST(ConnectScreenSignIn, ARefusedSessionKeepsTheServerAndSaysItEnded)
{
    kivo::testing::KivoServerProcess server;
    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    Folder folder;
    {
        App first(folder.store);
        ASSERT_TRUE(first.restored());
        ConnectModel model(&first.container);
        signInWithCode(model, server.address(), server.code());
        ASSERT_TRUE(settled(model));
        ASSERT_TRUE(first.signedIn());

        // While running: the profile refresh is refused.
        server.script({{"path", "/api/phone/me"}, {"status", 401}, {"json", QJsonObject{{"error", "Signed out"}}}, {"times", 1}});
        first.container.notifier(session::sessionProvider).refreshProfile();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !first.signedIn(); }, 10000));
        ConnectModel shown(&first.container);
        EXPECT_EQ(shown.server(), server.address());
        EXPECT_EQ(shown.error(), u"Your session has ended. Sign in again."_s);

        // Signing in again clears it.
        signInWithCode(shown, shown.server(), server.code());
        ASSERT_TRUE(settled(shown));
        ASSERT_TRUE(first.signedIn());
        EXPECT_FALSE(first.container.read(session::sessionEndProvider));
    }

    // At the next start: the saved token is refused.
    server.script({{"path", "/api/phone/me"}, {"status", 401}, {"json", QJsonObject{{"error", "Signed out"}}}, {"times", 1}});
    App again(folder.store);
    ASSERT_TRUE(again.restored());
    ConnectModel model(&again.container);
    EXPECT_EQ(model.server(), server.address());
    EXPECT_EQ(model.error(), u"Your session has ended. Sign in again."_s);
    EXPECT_FALSE(model.canRetry());
}
