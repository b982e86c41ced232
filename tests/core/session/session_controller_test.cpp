// The session controller against the local Kivo server, with the credential store in memory
// and a call engine that records what it is asked.
#include "core/api/api_result.h"
#include "core/l10n/preference_providers.h"
#include "core/data/profile_sync.h"
#include "core/platform/device_hooks.h"
#include "core/session/session_providers.h"
#include "core/state/fake_clock.h"
#include "server_fixture.h"
#include "installed.h"
#include "session_test_support.h"
#include "wait.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::session;
using namespace kivo::session::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Travels from the server's data file through the profile into the SIP account. Tests search the
// saved session file for these exact bytes to prove that the credential never lands there, and
// search the secret entry to prove that it does.
constexpr auto kTurnSecret = "turn-cred-4471";

// The sample data, with a TURN server (and its credential) on Sara's line.
QString makeDataFile(const QString& folder)
{
    QFile in(QStringLiteral(KIVO_SOURCE_DIR "/tools/kivo-server/sample_data.json"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QJsonObject data = QJsonDocument::fromJson(in.readAll()).object();
    QJsonArray users = data["users"].toArray();
    QJsonObject sara = users[0].toObject();
    QJsonArray lines = sara["lines"].toArray();
    QJsonObject line = lines[0].toObject();
    QJsonObject sip = line["sip"].toObject();
    QJsonArray ice = sip["iceServers"].toArray();
    // Appended as the last server, which is why later tests reach the TURN entry with
    // iceServers.last().
    ice.append(QJsonObject{{"urls", QJsonArray{"turn:127.0.0.1:3478"}}, {"username", "sara"}, {"credential", kTurnSecret}});
    // Qt's JSON objects and arrays are values, so each level taken out above is a copy. The change
    // reaches `data` only if every level is put back, innermost first: ice into sip, sip into
    // line, line into lines, and so on up to users.
    sip["iceServers"] = ice;
    line["sip"] = sip;
    lines[0] = line;
    sara["lines"] = lines;
    users[0] = sara;
    data["users"] = users;
    const QString path = folder + "/data.json"_L1;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(QJsonDocument(data).toJson());
    // The destructor of `out` flushes and closes the file as this returns, so the copy is complete
    // before the caller starts the server on it.
    return path;
}

// The failure a completion reported, as (message, status); ("", none) for success.
std::pair<QString, std::optional<int>> describe(std::exception_ptr e)
{
    // A null exception_ptr is how a completion says success. It becomes an empty message, so tests
    // compare .first with QString().
    if (!e)
        return {};
    try {
        // Rethrowing is the way to see what an exception_ptr holds. The API's own exception is
        // caught first because it alone carries an HTTP status; other exceptions give only their
        // text.
        std::rethrow_exception(e);
    } catch (const api::KivoApiException& k) {
        return {k.error, k.status};
    } catch (const std::exception& x) {
        return {QString::fromUtf8(x.what()), std::nullopt};
    }
}

// One server process serves the whole suite and is reset before each test. The folder, secrets and
// store belong to the test object, while the container, engine and clock are rebuilt by
// newContainer(), so a test can restart the app and find what the last run saved.
class SessionControllerTest : public ::testing::Test {
protected:
    // A server that does not start leaves its reason in m_failure, and SetUp then fails each test
    // with that text.
    static void SetUpTestSuite()
    {
        m_dataDir = new QTemporaryDir;
        m_server = new kivo::testing::KivoServerProcess(makeDataFile(m_dataDir->path()));
        if (!m_server->start())
            m_failure = m_server->failure();
    }
    static void TearDownTestSuite()
    {
        // The server goes first, since the data file it was started with lies in the directory
        // that the next line removes.
        delete m_server;
        delete m_dataDir;
    }

    // Tests that loop over cases call this again for each one. That resets the server and rebuilds
    // the container, but the folder, store and secrets stay as the previous case left them.
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs against a server
        // that is not there.
        ASSERT_TRUE(m_failure.isEmpty()) << m_failure.toStdString();
        server().reset();
        newContainer();
    }

    // A fresh start of the app over the same folder and credential store.
    void newContainer()
    {
        // The old container goes before its fakes are replaced. The new engine fake also starts
        // its own counts, so connects, disconnects and updates cover this run of the app only.
        container.reset();
        sip = std::make_shared<FakeSipService>();
        clock = std::make_shared<state::FakeClock>();
        container = std::make_unique<state::Container>();
        // All overrides are in place before anything reads a provider, because the first read of
        // sessionProvider already starts restoring from the store.
        container->overrideWith(sessionStoreProvider, state::overrideValue(sessionStoreProvider, store));
        container->overrideWith(sip::sipServiceProvider,
            state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(sip)));
        container->overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        container->overrideWith(apiFactoryProvider, state::overrideValue(apiFactoryProvider,
            ApiFactory([this](const QString& server, std::optional<QString> token) {
                // Must come before the token is moved into the client below. A client made without
                // a token records an empty string.
                lastToken = token.value_or(QString());
                auto a = std::make_shared<api::KivoApi>(server, std::move(token));
                // Each limit is shorter than the 10000 ms that run() waits by default, and longer
                // than the delays of 0.5 and 1.0 seconds that tests script for answers they want
                // to arrive.
                a->setLimits({std::chrono::milliseconds(3000), std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)});
                return a;
            })));
        // Lets other parts follow the session, such as languageSessionProvider, which the first
        // test reads back.
        data::bindSessionSeams(*container);
    }

    kivo::testing::KivoServerProcess& server() { return *m_server; }
    SessionController& controller() { return container->notifier(sessionProvider); }
    SessionState value() { return container->read(sessionProvider); }
    // A state that has not settled and a settled state without a session both come back as
    // nullopt. Tests therefore wait for restored() or a completion before they take nullopt to
    // mean signed out.
    std::optional<PhoneSession> session()
    {
        const SessionState s = value();
        return s.settled() ? *s.settled() : std::nullopt;
    }
    // Reads sessionProvider and waits until restoring has finished.
    bool restored()
    {
        // The first read starts the restore. The polling below keeps the event loop running, which
        // the restore needs to receive its network answer.
        value();
        return QTest::qWaitFor([&] { return !value().isLoading(); }, 10000);
    }
    // Starts an operation and runs the event loop until its completion is called. The optional
    // tells "not answered yet" from "answered with a null pointer", which is success. A timeout
    // gives the message "no answer", so it cannot pass a comparison with QString().
    template <class Op>
    std::pair<QString, std::optional<int>> run(Op op, int timeoutMs = 10000)
    {
        std::optional<std::exception_ptr> out;
        op([&](std::exception_ptr e) { out = e; });
        if (!QTest::qWaitFor([&] { return out.has_value(); }, timeoutMs))
            return {u"no answer"_s, std::nullopt};
        return describe(*out);
    }
    // Waits for the restore to finish first, so that sign-in starts from a settled state and does
    // not run beside it.
    std::pair<QString, std::optional<int>> signInAsSara()
    {
        EXPECT_TRUE(restored());
        return run([&](Completion cb) { controller().signInWithPassword(server().address(), u"sara"_s, u"sara-pass-4821"_s, cb); });
    }
    // A missing file reads as empty. An empty result contains no secret either, so a check for
    // absent secrets must first make sure that there is content.
    QByteArray sessionFile() const
    {
        QFile f(store->sessionPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Asks the server process and runs the event loop while waiting, so replies and signals
    // already on their way may be handled during the call. Take a baseline count before starting
    // whatever is to be counted.
    int requestCount(const QString& path) { return int(server().requests(path).size()); }
    // A later marker for checks that something did NOT happen: one request to the local
    // server, answered after whatever was already on its way.
    void roundTrip() { (void)server().requests(u"/_marker"_s); }
    // Sara's profile as /me would send it, with `change` applied to it.
    QJsonObject saraProfile(const std::function<void(QJsonObject&)>& change = {})
    {
        // Needs a signed-in session, so call it before newContainer() when scripting the answer
        // for the next start. It works on a copy, and the running session keeps its own profile.
        QJsonObject p = session()->profile->json;
        if (change)
            change(p);
        return p;
    }
    // Applies `change` to the "sip" object of the profile's first line.
    static void changeSip(QJsonObject& profile, const std::function<void(QJsonObject&)>& change)
    {
        QJsonArray lines = profile["lines"].toArray();
        QJsonObject line = lines[0].toObject();
        QJsonObject sip = line["sip"].toObject();
        change(sip);
        // The change was made on a copy; it is written back level by level, as in makeDataFile().
        line["sip"] = sip;
        lines[0] = line;
        profile["lines"] = lines;
    }
    // Takes the SIP settings off the profile's first line, its only registrable one.
    static void removeSip(QJsonObject& profile)
    {
        QJsonArray lines = profile["lines"].toArray();
        QJsonObject line = lines[0].toObject();
        // The line itself stays in the list. Without "sip" it can no longer be registered, which
        // leaves the profile with no registrable line.
        line.remove("sip");
        lines[0] = line;
        profile["lines"] = lines;
    }
    static void setSipPassword(QJsonObject& profile, const QString& password)
    {
        changeSip(profile, [&](QJsonObject& sip) { sip["password"] = password; });
    }

    // Declaration order matters here: the store's initializer uses folder and secrets, so both
    // must be declared above it.
    QTemporaryDir folder;
    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    std::shared_ptr<SessionStore> store = std::make_shared<SessionStore>(folder.path(), secrets);
    std::shared_ptr<FakeSipService> sip;
    std::shared_ptr<state::FakeClock> clock;
    std::unique_ptr<state::Container> container;
    QString lastToken; // the token the last client was made with

    // The derived fixture shares these statics and fills them through this class's SetUpTestSuite,
    // so each suite starts its own server and deletes it at its end.
    static inline kivo::testing::KivoServerProcess* m_server = nullptr;
    static inline QTemporaryDir* m_dataDir = nullptr;
    static inline QString m_failure;
};

// Both ways of signing in must end in the same session, the same engine start and the same split
// between file and credential store, so one body checks them both.
TEST_F(SessionControllerTest, SignsInWithAPasswordOrACodeAndStartsTheEngine)
{
    struct Case {
        const char* name;
        std::function<void(SessionController&, const QString&, Completion)> signIn;
    };
    const Case cases[] = {
        {"password", [](SessionController& c, const QString& s, Completion cb) { c.signInWithPassword(s, u"sara"_s, u"sara-pass-4821"_s, cb); }},
        {"code", [](SessionController& c, const QString& s, Completion cb) { c.signInWithCode(s, u"739184"_s, cb); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new engine fake. Without it the second case would find the first
        // case's connection in sip->connects and see 2 where 1 is expected.
        SetUp();
        ASSERT_TRUE(restored());
        EXPECT_EQ(session(), std::nullopt);
        ASSERT_EQ(run([&](Completion cb) { c.signIn(controller(), server().address(), cb); }).first, QString());

        const std::optional<PhoneSession> s = session();
        ASSERT_TRUE(s);
        // Sara has extensions 101 and 150 but gets a single account: only lines that can be
        // registered become accounts, while ownExtensions() covers both.
        ASSERT_EQ(s->accounts.size(), 1);
        EXPECT_EQ(s->displayName(), u"Sara Ahmadi"_s);
        EXPECT_EQ(s->ownExtensions(), (QSet<QString>{u"101"_s, u"150"_s}));
        // The provider must hand out the session's own client and not build another one.
        EXPECT_EQ(container->read(apiProvider), s->api);
        EXPECT_EQ(sip->connects, 1);
        ASSERT_EQ(sip->connected.size(), 1);
        EXPECT_EQ(sip->connected[0].password, u"sip-101-secret"_s);

        // The file holds the server and the profile, never a secret.
        const QByteArray file = sessionFile();
        // Without this check the searches below would also pass on a missing file.
        ASSERT_FALSE(file.isEmpty());
        // The factory notes the token of each client it makes, and the last one made during
        // sign-in carries the token that the login returned.
        const QString token = lastToken;
        ASSERT_FALSE(token.isEmpty());
        for (const QString& secret : {token, u"sip-101-secret"_s, QString::fromLatin1(kTurnSecret)})
            EXPECT_FALSE(file.contains(secret.toUtf8())) << secret.toStdString();
        EXPECT_TRUE(file.contains("Sara Ahmadi"));
        // The counterpart of the file check: the token and the TURN credential are both kept under
        // the one secret key.
        EXPECT_TRUE(secrets->entries.value(store->secretKey()).contains(token.toUtf8()));
        EXPECT_TRUE(secrets->entries.value(store->secretKey()).contains(kTurnSecret));

        // The language preference follows the session through its seam.
        const l10n::SessionSnapshot snap = container->read(l10n::languageSessionProvider);
        EXPECT_TRUE(snap.settled && snap.hasSession);
        EXPECT_EQ(snap.profileLanguage, u"en"_s);
        // SetUp() keeps the folder and the secrets, so the saved session is removed by hand.
        // Otherwise the next case would restore it and fail the check that it starts signed out.
        QFile::remove(store->sessionPath());
        secrets->entries.clear();
    }
}

// The refusal depends on the profile and not on the password, so the empty status tells it apart
// from an HTTP failure such as the 401 in the next test. Nothing may reach the file, the
// credential store or the engine.
TEST_F(SessionControllerTest, RefusesAProfileWithoutRegistrableLinesAndSavesNothing)
{
    ASSERT_TRUE(restored());
    const auto [message, status] = run([&](Completion cb) {
        controller().signInWithPassword(server().address(), u"nima"_s, u"nima-pass-5190"_s, cb);
    });
    EXPECT_EQ(message, u"Kivo Phone is not enabled on this server yet."_s);
    EXPECT_EQ(status, std::nullopt);
    EXPECT_EQ(session(), std::nullopt);
    EXPECT_FALSE(QFile::exists(store->sessionPath()));
    EXPECT_TRUE(secrets->entries.isEmpty());
    EXPECT_EQ(sip->connects, 0);
}

TEST_F(SessionControllerTest, PassesSignInFailuresOnUnchanged)
{
    ASSERT_TRUE(restored());
    auto wrong = run([&](Completion cb) { controller().signInWithPassword(server().address(), u"sara"_s, u"nope"_s, cb); });
    // Comparing the whole pair shows that the message and the HTTP status both arrive as they were
    // given.
    EXPECT_EQ(wrong, std::make_pair(u"Wrong username or password."_s, std::optional<int>(401)));
    auto badAddress = run([&](Completion cb) { controller().signInWithCode(u"https://"_s, u"1"_s, cb); });
    EXPECT_EQ(badAddress.first, u"That server address is not valid."_s);
    EXPECT_EQ(session(), std::nullopt);
}

TEST_F(SessionControllerTest, ASignInWhoseSecretsCannotBeKeptSignsTheDeviceOutAgain)
{
    // The store answers the check before the login, then refuses to keep the secrets.
    secrets->failWritesWith = u"The keyring refused access to Kivo's sign-in."_s;
    // The message must be the store's own text, because it tells the user why the sign-in did not
    // hold.
    EXPECT_EQ(signInAsSara().first, secrets->failWritesWith);
    EXPECT_EQ(session(), std::nullopt);
    EXPECT_EQ(sip->connects, 0);
    EXPECT_FALSE(QFile::exists(store->sessionPath()));
    // One login shows that the failure came after the server had accepted the device. When the
    // store already fails the earlier check, no login is sent at all, as the test without a Secret
    // Service shows.
    ASSERT_EQ(requestCount(u"/api/phone/login"_s), 1);
    const QJsonArray logouts = server().requests(u"/api/phone/logout"_s);
    ASSERT_EQ(logouts.size(), 1) << "the device signed in by the login is signed out again";
    // The logout has to carry the token of a session that was never saved, since the server needs
    // it to know which device to sign out.
    EXPECT_TRUE(kivo::testing::KivoServerProcess::header(logouts[0].toObject(), u"Authorization"_s).startsWith("Bearer "_L1));
}

// Losing the connection says nothing about whether the sign-in is still valid, so the app starts
// from what it saved. Only a clear refusal, as in the next test, may delete anything.
TEST_F(SessionControllerTest, RestoresOfflineWithTheSavedProfileAndDeletesNothing)
{
    ASSERT_EQ(signInAsSara().first, QString());
    // Writes the active-line file, so that the check at the end has something that could have been
    // deleted.
    ASSERT_EQ(store->saveActiveLine(1, std::nullopt), QString());
    // Dropping the connection leaves /me without an answer. The script has no "times" limit
    // because the HTTP client may send a dropped request again, and that one has to fail as well.
    server().script({{"path", "/api/phone/me"}, {"close", true}});

    newContainer();
    ASSERT_TRUE(restored());
    const std::optional<PhoneSession> s = session();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->displayName(), u"Sara Ahmadi"_s);
    ASSERT_EQ(sip->connected.size(), 1);
    EXPECT_EQ(sip->connected[0].password, u"sip-101-secret"_s) << "the password comes back from the credential store";
    // The file holds neither the SIP password nor this credential, so both must have been put back
    // into the profile from the credential store.
    EXPECT_EQ(sip::SipAccount::iceValue(sip->connected[0].iceServers.last(), u"credential"_s), QString::fromLatin1(kTurnSecret));
    EXPECT_TRUE(QFile::exists(store->sessionPath()));
    EXPECT_TRUE(QFile::exists(store->activeLinePath()));
    EXPECT_FALSE(secrets->entries.isEmpty());
}

TEST_F(SessionControllerTest, RestoringWithA401SignsOutAndDeletesFilesAndSecrets)
{
    ASSERT_EQ(signInAsSara().first, QString());
    ASSERT_EQ(store->saveActiveLine(1, std::nullopt), QString());
    server().script({{"path", "/api/phone/me"}, {"status", 401}, {"json", QJsonObject{{"error", "Sign in again."}}}});

    newContainer();
    ASSERT_TRUE(restored());
    EXPECT_EQ(session(), std::nullopt);
    // A refused token ends in the ordinary signed-out state and not in an error state.
    EXPECT_FALSE(value().hasError());
    EXPECT_FALSE(QFile::exists(store->sessionPath()));
    EXPECT_FALSE(QFile::exists(store->activeLinePath()));
    EXPECT_TRUE(secrets->entries.isEmpty());
    EXPECT_EQ(sip->connects, 0);
    // The server has already refused this token, so no logout is sent with it.
    EXPECT_EQ(requestCount(u"/api/phone/logout"_s), 0);
}

TEST_F(SessionControllerTest, RestoringAProfileWithoutRegistrableLinesIsSignedOutAndKeepsTheFile)
{
    ASSERT_EQ(signInAsSara().first, QString());
    // Scripted before the restart, while the session that saraProfile() reads is still there.
    server().script({{"path", "/api/phone/me"}, {"json", saraProfile(removeSip)}});

    newContainer();
    ASSERT_TRUE(restored());
    EXPECT_EQ(session(), std::nullopt);
    // The profile gives no session, but the sign-in was not refused, so the file is kept, unlike
    // after a 401.
    EXPECT_TRUE(QFile::exists(store->sessionPath()));
}

TEST_F(SessionControllerTest, KeepsTheEngineWhenOnlyTheProfileChanges)
{
    ASSERT_EQ(signInAsSara().first, QString());
    // session() returns a copy, so this keeps the old client for comparison after the update.
    const PhoneSession first = *session();

    // A new display name: the same engine, the same accounts, the new profile.
    ASSERT_EQ(run([&](Completion cb) { controller().updateDisplayName(u"Sara A."_s, cb); }).first, QString());
    EXPECT_EQ(session()->displayName(), u"Sara A."_s);
    // The same client object shows that the session was changed in place and not built anew.
    EXPECT_EQ(session()->api, first.api);
    EXPECT_EQ(sip->connects, 1);
    EXPECT_EQ(sip->disconnects, 0);
    EXPECT_TRUE(sessionFile().contains("Sara A."));
}

TEST_F(SessionControllerTest, RestartsTheEngineOnlyWhenALinesAccountChanges)
{
    using Read = std::function<QString(const sip::SipAccount&)>;
    // Turns a change of the first line into a change of the whole profile. `change` is captured by
    // value because the returned function outlives this call.
    auto onLine = [](std::function<void(QJsonObject&)> change) {
        return [change](QJsonObject& profile) {
            QJsonArray lines = profile["lines"].toArray();
            QJsonObject line = lines[0].toObject();
            change(line);
            lines[0] = line;
            profile["lines"] = lines;
        };
    };
    auto onSip = [](std::function<void(QJsonObject&)> change) {
        return [change](QJsonObject& profile) { changeSip(profile, change); };
    };
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> change; // of the profile
        // Picks the one changed field out of an account, so the same check can be made on the
        // engine's copy and on the session's.
        Read read;
        QString expected;
        // True for the password, user name, label and number of a line. The server address,
        // domain, display name and TURN credential are handed to the running engine instead.
        bool restarts;
    };
    const Case cases[] = {
        {"password", onSip([](QJsonObject& s) { s["password"] = "sip-101-new"; }),
            [](const sip::SipAccount& a) { return a.password; }, u"sip-101-new"_s, true},
        {"user name", onSip([](QJsonObject& s) { s["username"] = "101b"; }),
            [](const sip::SipAccount& a) { return a.username; }, u"101b"_s, true},
        {"line label", onLine([](QJsonObject& l) { l["label"] = "Front office"; }),
            [](const sip::SipAccount& a) { return a.label; }, u"Front office"_s, true},
        {"line number", onLine([](QJsonObject& l) { l["number"] = "02191001002"; }),
            [](const sip::SipAccount& a) { return a.number; }, u"02191001002"_s, true},
        {"moved SIP server", onSip([](QJsonObject& s) { s["wssUrl"] = "ws://127.0.0.1:18090"; }),
            [](const sip::SipAccount& a) { return a.wssUrl; }, u"ws://127.0.0.1:18090"_s, false},
        {"domain", onSip([](QJsonObject& s) { s["domain"] = "kivo.example"; }),
            [](const sip::SipAccount& a) { return a.domain; }, u"kivo.example"_s, false},
        {"display name", onSip([](QJsonObject& s) { s["displayName"] = "Sara A."; }),
            [](const sip::SipAccount& a) { return a.displayName.value_or(QString()); }, u"Sara A."_s, false},
        {"rotated TURN credential",
            onSip([](QJsonObject& s) {
                QJsonArray ice = s["iceServers"].toArray();
                QJsonObject turn = ice.last().toObject();
                turn["credential"] = "turn-cred-rotated";
                // ice.last() gave a copy, so the changed entry is stored back at its index.
                ice[ice.size() - 1] = turn;
                s["iceServers"] = ice;
            }),
            [](const sip::SipAccount& a) { return sip::SipAccount::iceValue(a.iceServers.last(), u"credential"_s); },
            u"turn-cred-rotated"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(signInAsSara().first, QString());
        // Built from the profile just received with a single change, so any restart is due to that
        // field alone.
        server().script({{"path", "/api/phone/me"}, {"json", saraProfile(c.change)}});
        ASSERT_EQ(run([&](Completion cb) { controller().refreshProfile(cb); }).first, QString());
        // For a new password the engine counts 1 disconnect, 2 connects and 0 updates: the
        // sign-in's connect plus the restart. For a new domain it counts 0, 1 and 1.
        EXPECT_EQ(sip->disconnects, c.restarts ? 1 : 0);
        EXPECT_EQ(sip->connects, c.restarts ? 2 : 1);
        // Without a restart the running engine takes the new settings for its next call.
        EXPECT_EQ(sip->updates, c.restarts ? 0 : 1);
        ASSERT_EQ(sip->accounts().size(), 1);
        // Engine and session must agree on the new value whether or not the engine was restarted.
        EXPECT_EQ(c.read(sip->accounts()[0]), c.expected);
        EXPECT_EQ(c.read(session()->accounts[0]), c.expected);
    }
    // The last case of the table put this credential in place, so the file now on disk is the one
    // written after that refresh.
    EXPECT_FALSE(sessionFile().contains("turn-cred-rotated"));
}

TEST_F(SessionControllerTest, ARefreshWithoutLinesKeepsTheEngineAndTheAccounts)
{
    ASSERT_EQ(signInAsSara().first, QString());
    const QList<sip::SipAccount> before = session()->accounts;

    // Limited to one answer, so the second refresh below gets the server's unchanged profile with
    // the line in it.
    server().script({{"path", "/api/phone/me"}, {"json", saraProfile(removeSip)}, {"times", 1}});
    ASSERT_EQ(run([&](Completion cb) { controller().refreshProfile(cb); }).first, QString());
    EXPECT_EQ(sip->disconnects, 0);
    EXPECT_EQ(sip->connects, 1);
    // The engine must not be handed an empty account list either, as that would take the running
    // lines away.
    EXPECT_EQ(sip->updates, 0);
    ASSERT_TRUE(session());
    EXPECT_EQ(session()->accounts, before) << "a session never goes without its lines";
    // Profile and accounts differ on purpose here: the profile shows what the server last sent,
    // while the accounts are those the engine still uses.
    EXPECT_TRUE(session()->profile->registrable().isEmpty());

    // The lines come back as they were: still the same engine.
    ASSERT_EQ(run([&](Completion cb) { controller().refreshProfile(cb); }).first, QString());
    EXPECT_EQ(sip->connects, 1);
    EXPECT_EQ(sip->disconnects, 0);
    EXPECT_FALSE(session()->profile->registrable().isEmpty());
}

// The choice on resuming depends on the registration status and on whether there is a call: idle
// and unregistered connects, registered or registering does nothing, and a call in progress only
// reports a network change.
TEST_F(SessionControllerTest, ComingBackToTheAppConnectsIdleLinesButNeverEndsACall)
{
    ASSERT_EQ(signInAsSara().first, QString());
    sip::SipStatus unregistered;
    unregistered.registration = sip::RegistrationStatus::unregistered;
    sip->report(unregistered);

    // The counts are read right after the signal with no wait, so the controller has to act on it
    // directly.
    Q_EMIT platform::AppLifecycle::instance()->resumed();
    EXPECT_EQ(sip->connects, 2) << "idle lines connect again";
    EXPECT_EQ(sip->networkChanges, 0);

    // Registered or registering: nothing to do.
    for (auto r : {sip::RegistrationStatus::registered, sip::RegistrationStatus::registering}) {
        sip::SipStatus s;
        s.registration = r;
        sip->report(s);
        Q_EMIT platform::AppLifecycle::instance()->resumed();
    }
    EXPECT_EQ(sip->connects, 2);

    // Under a call the lines register again and the media moves; connecting would end it.
    sip->report(unregistered);
    sip::CallInfo::Fields f;
    f.id = u"c1"_s;
    f.direction = sip::CallDirection::outgoing;
    f.phase = sip::CallPhase::active;
    f.remoteNumber = u"102"_s;
    sip->setCalls({sip::CallInfo(f)});
    Q_EMIT platform::AppLifecycle::instance()->resumed();
    EXPECT_EQ(sip->connects, 2);
    EXPECT_EQ(sip->networkChanges, 1);

    // Signed out: the listener stays but does nothing.
    ASSERT_EQ(run([&](Completion cb) { controller().signOut(cb); }).first, QString());
    // With the call gone, a signed-in app would connect as in the first step. The count staying at
    // 2 therefore comes from being signed out and not from the call.
    sip->setCalls({});
    Q_EMIT platform::AppLifecycle::instance()->resumed();
    EXPECT_EQ(sip->connects, 2);
    EXPECT_EQ(sip->networkChanges, 1);
}

TEST_F(SessionControllerTest, DropsARefreshThatASignOutOrANewerRefreshOvertook)
{
    ASSERT_EQ(signInAsSara().first, QString());
    const int before = requestCount(u"/api/phone/me"_s);

    // An older refresh answers after a newer one: the newer result stays.
    server().script({{"path", "/api/phone/me"}, {"delay", 1.0}, {"times", 1},
        {"json", saraProfile([](QJsonObject& p) { p["user"] = QJsonObject{{"username", "sara"}, {"displayName", "Older"}}; })}});
    std::optional<std::exception_ptr> older;
    controller().refreshProfile([&](std::exception_ptr e) { older = e; });
    // The second script must wait until the server has received the older request. Scripted
    // sooner, its answer could go to the older refresh and the two would no longer arrive in the
    // wrong order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestCount(u"/api/phone/me"_s) == before + 1; }, 5000));
    server().script({{"path", "/api/phone/me"}, {"times", 1},
        {"json", saraProfile([](QJsonObject& p) { p["user"] = QJsonObject{{"username", "sara"}, {"displayName", "Newer"}}; })}});
    ASSERT_EQ(run([&](Completion cb) { controller().refreshProfile(cb); }).first, QString());
    // An overtaken refresh still calls its completion; only its result is dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return older.has_value(); }, 5000));
    EXPECT_EQ(session()->displayName(), u"Newer"_s);

    // A refresh that answers after a sign-out neither signs back in nor writes the file again.
    server().script({{"path", "/api/phone/me"}, {"delay", 1.0}, {"times", 1},
        {"json", saraProfile([](QJsonObject& p) { setSipPassword(p, u"changed"_s); })}});
    std::optional<std::exception_ptr> late;
    controller().refreshProfile([&](std::exception_ptr e) { late = e; });
    // Started at once, while the refresh above is still held back by its delay of one second.
    ASSERT_EQ(run([&](Completion cb) { controller().signOut(cb); }).first, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return late.has_value(); }, 5000));
    // Gives work that the late answer might have started time to show before the checks below.
    roundTrip();
    EXPECT_EQ(session(), std::nullopt);
    EXPECT_FALSE(QFile::exists(store->sessionPath()));
    EXPECT_TRUE(secrets->entries.isEmpty());
}

// Whatever the logout request meets, signing out must succeed on the device: no error is reported,
// the engine stops once, and both files and the secrets are gone.
TEST_F(SessionControllerTest, SignOutAlwaysEndsSignedOut)
{
    struct Case {
        const char* name;
        QJsonObject script; // the logout's answer
        // Set for the case where only the controller's own time limit can end the wait.
        bool waitsForTimeLimit;
    };
    const Case cases[] = {
        {"the server answers", {}, false},
        {"the server fails", {{"status", 500}, {"json", QJsonObject{{"error", "Broken"}}}}, false},
        {"the connection drops", {{"close", true}}, false},
        {"no answer in time", {{"delay", 20.0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(signInAsSara().first, QString());
        ASSERT_EQ(store->saveActiveLine(1, u"02191001001"_s), QString());
        // An empty script leaves the server's normal answer in place.
        if (!c.script.isEmpty()) {
            QJsonObject s = c.script;
            s["path"] = "/api/phone/logout";
            server().script(s);
        }
        std::optional<std::exception_ptr> out;
        controller().signOut([&](std::exception_ptr e) { out = e; });
        if (c.waitsForTimeLimit) {
            // The request has arrived but its answer is 20 seconds away, so the completion must
            // still be open. Moving the fake clock by logoutLimit then ends the wait without
            // spending that time.
            ASSERT_TRUE(QTest::qWaitFor([&] { return requestCount(u"/api/phone/logout"_s) == 1; }, 5000));
            EXPECT_FALSE(out.has_value());
            clock->advance(SessionController::logoutLimit);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return out.has_value(); }, 8000));
        EXPECT_EQ(describe(*out).first, QString());
        EXPECT_EQ(session(), std::nullopt);
        EXPECT_EQ(sip->disconnects, 1);
        // The HTTP client itself sends a request again once when a kept-alive connection drops.
        EXPECT_GE(requestCount(u"/api/phone/logout"_s), 1);
        EXPECT_FALSE(QFile::exists(store->sessionPath()));
        EXPECT_FALSE(QFile::exists(store->activeLinePath()));
        EXPECT_TRUE(secrets->entries.isEmpty());
    }
}

TEST_F(SessionControllerTest, RegistrationAuthFailuresRefreshTheProfileOnceAtATime)
{
    ASSERT_EQ(signInAsSara().first, QString());
    const int before = requestCount(u"/api/phone/me"_s);
    // The delay keeps the first refresh running while the next two reports come in.
    server().script({{"path", "/api/phone/me"}, {"delay", 0.5}, {"json", saraProfile()}});
    const std::optional<PhoneSession> first = session();
    sip::SipStatus failed;
    failed.registration = sip::RegistrationStatus::failed;
    failed.error = u"403 Forbidden"_s;
    sip->report(failed);
    // The same failure reported again must not start a second refresh beside the first.
    sip->report(failed);
    sip::SipStatus other = failed;
    // A timeout is no authentication failure, so it must not add a request either.
    other.error = u"408 Request Timeout"_s;
    sip->report(other);
    // The refresh has ended once its profile is applied; a second one would have been sent
    // before that, and the round trip lets it reach the server's log.
    KIVO_WAIT_FOR(session() != first);
    roundTrip();
    EXPECT_EQ(requestCount(u"/api/phone/me"_s), before + 1);

    // Once that refresh has ended, the next failure may refresh again.
    failed.error = u"401 Unauthorized"_s;
    sip->report(failed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return requestCount(u"/api/phone/me"_s) == before + 2; }, 3000));
}

TEST_F(SessionControllerTest, FollowsTheServersEvents)
{
    ASSERT_EQ(signInAsSara().first, QString());
    // Counted before the stream opens: counting waits on the event loop, where the stream's
    // "connected" may already have led to the refresh.
    const int before = requestCount(u"/api/phone/me"_s);
    // The handle keeps the sync provider, and with it the event stream, alive to the end of the
    // test.
    auto keep = container->keepAlive(data::profileSyncProvider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestCount(u"/api/phone/me"_s) > before; }, 5000))
        << "the stream's connection refreshes the profile";
    // Counted anew because connecting may have led to more than one refresh; the configuration
    // event has to add to whatever the number is now.
    const int connected = requestCount(u"/api/phone/me"_s);
    server().emitEvent(u"configuration"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return requestCount(u"/api/phone/me"_s) > connected; }, 5000));

    server().emitEvent(u"signed-out"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session().has_value(); }, 5000));
    EXPECT_FALSE(QFile::exists(store->sessionPath()));
    // The server ended this session itself, so there is nothing left to tell it.
    EXPECT_EQ(requestCount(u"/api/phone/logout"_s), 0);
}

// A session bus of the test's own, with no Secret Service on it and none it could start.
class BareSessionBus {
public:
    ~BareSessionBus()
    {
        // Waiting for the end makes sure that the daemon is gone before m_dir, which holds its
        // socket and configuration, is removed with the members.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_previous);
    }
    // Starts the bus and makes it this process's session bus; "" or what failed.
    QString start()
    {
        const QString config = m_dir.filePath(u"bus.conf"_s);
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return u"cannot write %1"_s.arg(config);
        // Names no service directory, so the daemon has nothing to start on demand. The socket is
        // created inside m_dir and disappears with it.
        f.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)").arg(m_dir.path()).toUtf8());
        // Writes the buffered text out before the daemon opens the file.
        f.close();
        // With --nofork the daemon stays the direct child that the destructor can kill, and
        // --print-address=1 sends its address to standard output, where it is read below.
        m_process.start(u"dbus-daemon"_s, {u"--config-file=%1"_s.arg(config), u"--nofork"_s, u"--print-address=1"_s});
        if (!m_process.waitForStarted() || !m_process.waitForReadyRead(10000))
            return u"dbus-daemon did not start: %1"_s.arg(m_process.errorString());
        // Saved before the variable is overwritten, so that the destructor can put it back. The
        // address arrives as a line, hence the trimming.
        m_previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_process.readLine().trimmed());
        return {};
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_previous;
};

// Sign-in with the real credential store on a session bus that has no Secret Service. Nothing
// else in this program talks to the session bus, so it can be switched before the first use.
class SignInWithoutSecretServiceTest : public SessionControllerTest {
protected:
    static void SetUpTestSuite()
    {
        SessionControllerTest::SetUpTestSuite();
        m_bus = new BareSessionBus;
        // The bus is started in any case, but its error is kept only if the server reported none,
        // so the first cause is the one shown.
        if (const QString error = m_bus->start(); !error.isEmpty() && m_failure.isEmpty())
            m_failure = error;
    }
    static void TearDownTestSuite()
    {
        delete m_bus;
        SessionControllerTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        ASSERT_TRUE(installed(u"dbus-daemon"_s));
        // Must come before the base SetUp(), whose newContainer() hands `store` to the container.
        // Set later, the tests would run on the store in memory.
        store = std::make_shared<SessionStore>(folder.path(), std::make_shared<KeychainSecretStore>(u"kivo-test"_s));
        SessionControllerTest::SetUp();
    }
    static inline BareSessionBus* m_bus = nullptr;
};

TEST_F(SignInWithoutSecretServiceTest, SaysSoAndSignsNoDeviceIn)
{
    const QString message = signInAsSara().first;
    // Only the beginning is compared; the whole message is printed if it differs.
    EXPECT_TRUE(message.startsWith("No Secret Service is running"_L1)) << message.toStdString();
    EXPECT_EQ(session(), std::nullopt);
    EXPECT_EQ(requestCount(u"/api/phone/login"_s), 0) << "the store is checked before the login";
    EXPECT_FALSE(QFile::exists(store->sessionPath()));
}

// A plain TEST, as the function needs neither a server nor a controller object.
TEST(SessionRules, DeviceName)
{
    struct Case {
        std::optional<QString> platform;
        QString host;
        QString expected;
    };
    // The platform's name wins once trimmed, and a blank one counts as none: "   " with host
    // "studio.local" gives "studio". The host loses its ".local" ending, and if nothing is left,
    // as with ".local" itself, the name is "Kivo Phone".
    const Case cases[] = {
        {std::nullopt, u"studio.local"_s, u"studio"_s},
        {std::nullopt, u"studio"_s, u"studio"_s},
        {std::nullopt, u""_s, u"Kivo Phone"_s},
        {std::nullopt, u".local"_s, u"Kivo Phone"_s},
        {u"  Sara's phone "_s, u"studio"_s, u"Sara's phone"_s},
        {u"   "_s, u"studio.local"_s, u"studio"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionController::deviceName(c.platform, c.host), c.expected) << c.host.toStdString();
}

} // namespace
