// The session with the real call engine during a call: signed in to the local Kivo server, its
// line registered at the test registrar, talking to a second phone (`kivoctl phone`); a profile
// refresh that changes the line's ICE servers and display name must leave the call running
// (loopback-only namespace).
#include "core/session/session_providers.h"
#include "core/sip/call_engine.h"
#include "core/sip/media/media_engine.h"
#include "core/sip/sip_providers.h"
#include "core/sip/ua_line_agent.h"
#include "core/state/fake_clock.h"
#include "kamailio_server.h"
#include "server_fixture.h"
#include "session_test_support.h"
#include "wait.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace Qt::Literals::StringLiterals;

namespace {

// The sample data with Sara's line on the test registrar as alice, without ICE servers.
QString writeData(const QTemporaryDir& dir, const QString& wsUrl)
{
    // Returns the path of the changed copy, or an empty string when a file cannot be opened.
    QFile in(QStringLiteral(KIVO_SOURCE_DIR "/tools/kivo-server/sample_data.json"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QJsonObject data = QJsonDocument::fromJson(in.readAll()).object();
    QJsonArray users = data["users"].toArray();
    QJsonObject sara = users[0].toObject();
    QJsonArray lines = sara["lines"].toArray();
    QJsonObject line = lines[0].toObject();
    line["sip"] = QJsonObject{{"wssUrl", wsUrl}, {"domain", "kivo.test"}, {"username", "alice"}, {"password", "alicepw"},
        {"displayName", "Sara Ahmadi"}, {"iceServers", QJsonArray{}}};
    // toArray() and toObject() return copies, so each level has to be put back into its parent,
    // from the inside out; skip one and the change is lost.
    lines[0] = line;
    sara["lines"] = lines;
    users[0] = sara;
    data["users"] = users;
    const QString path = dir.filePath(u"data.json"_s);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(QJsonDocument(data).toJson());
    return path;
}

// `kivoctl phone` as bob, answering by itself; its JSON lines as they come.
class Peer {
public:
    explicit Peer(const QString& wsUrl)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The peer's password goes through the environment, not the argument list.
        env.insert(u"KIVO_SIP_PASSWORD"_s, u"bobpw"_s);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            // A read may end in the middle of a line; canReadLine() leaves such a rest in the
            // buffer until its line break arrives. The handler runs from the event loop, so lines
            // grows while the test waits.
            while (process.canReadLine())
                lines << QJsonDocument::fromJson(process.readLine()).object();
        });
        process.start(QStringLiteral(KIVO_KIVOCTL_PATH),
            {u"phone"_s, u"--sip-uri"_s, u"sip:bob@kivo.test"_s, u"--ws-url"_s, wsUrl, u"--loopback-ice"_s,
                u"--mic"_s, u"tone:880"_s, u"--auto-answer"_s, u"0.2"_s});
    }
    // The process is stopped while lines still exists. Members are destroyed in reverse order,
    // lines before process, and output that arrives during the stop is still appended to lines.
    ~Peer()
    {
        process.kill();
        process.waitForFinished(3000);
    }
    // Searches everything received so far, so an event that came before the wait began counts as
    // well.
    bool has(const std::function<bool(const QJsonObject&)>& match) const
    {
        return std::any_of(lines.begin(), lines.end(), match);
    }
    // The phase of the latest call the peer listed.
    QString phase() const
    {
        // Goes from the newest line back and skips events with an empty call list. The result is
        // empty until a call has been listed.
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            if (it->value("event") == "calls"_L1 && !it->value("calls").toArray().isEmpty())
                return it->value("calls").toArray().first()["phase"].toString();
        return {};
    }
    QProcess process;
    QList<QJsonObject> lines;
};

// The start order matters: the registrar's address goes into the server's data, and the peer must
// be registered before it is called. After that the test signs in, calls, changes the profile on
// the server, refreshes, and checks the same call from both ends.
TEST(SessionCall, AProfileRefreshDuringACallKeepsTheCall)
{
    sip::test::KamailioServer registrar;
    ASSERT_TRUE(registrar.start()) << registrar.error().toStdString();
    QTemporaryDir dir;
    kivo::testing::KivoServerProcess server(writeData(dir, registrar.wsUrl()));
    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    Peer bob(registrar.wsUrl());
    KIVO_WAIT_FOR(bob.has([](const QJsonObject& l) { return l["event"] == "status"_L1 && l["registration"] == "registered"_L1; }));

    media::EngineOptions options;
    // A generated tone stands in for a microphone, so the test needs no audio input.
    options.input = media::InputMode::Tone;
    options.loopbackIce = true;
    auto media = std::make_shared<media::MediaEngine>(options);
    // Shared by the engine and the container, so both see the same time; the test itself never
    // moves it.
    auto clock = std::make_shared<state::FakeClock>();
    sip::EngineDeps deps;
    deps.clock = clock;
    deps.makeAgent = [media](const sip::UaSettings& s) { return std::make_unique<sip::UaLineAgent>(s, media); };
    // A constant value, so the engine sees no change of network that could disturb the call for
    // another reason than the refresh.
    deps.networkSignature = [] { return u"192.0.2.1"_s; };
    auto engine = std::make_shared<sip::CallEngine>(std::move(deps));

    QTemporaryDir folder;
    auto store = std::make_shared<session::SessionStore>(folder.path(), std::make_shared<session::test::MemorySecretStore>());
    state::Container c;
    // The overrides come before the first read, so the session is built with the memory-backed
    // store and with the same engine object that the test talks to directly.
    c.overrideWith(session::sessionStoreProvider, state::overrideValue(session::sessionStoreProvider, store));
    c.overrideWith(sip::sipServiceProvider, state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(engine)));
    c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
    session::SessionController& controller = c.notifier(session::sessionProvider);
    // The first read starts the session, and sign-in waits until its initial loading is over.
    c.read(session::sessionProvider);
    KIVO_WAIT_FOR(!c.read(session::sessionProvider).isLoading());

    // Two levels of empty: no value means the callback has not run yet, while a null exception
    // pointer inside means success. Hence the wait for has_value() and then the check that the
    // pointer is null.
    std::optional<std::exception_ptr> signedIn;
    controller.signInWithPassword(server.address(), u"sara"_s, u"sara-pass-4821"_s, [&](std::exception_ptr e) { signedIn = e; });
    KIVO_WAIT_FOR(signedIn.has_value());
    ASSERT_FALSE(*signedIn);
    // The test never hands the engine an account itself; the registration follows from signing in.
    KIVO_WAIT_EQ(engine->lastStatus().registration, sip::RegistrationStatus::registered);

    std::optional<bool> started;
    engine->call(u"bob"_s, std::nullopt, [&](bool ok) { started = ok; });
    KIVO_WAIT_FOR(started.has_value());
    ASSERT_TRUE(*started);
    KIVO_WAIT_FOR(!engine->currentCalls().isEmpty() && engine->currentCalls().first().phase() == sip::CallPhase::active);
    // The digit is sent to this id after the refresh, so a new call that replaced the old one
    // would not pass for it.
    const QString id = engine->currentCalls().first().id();
    KIVO_WAIT_EQ(bob.phase(), u"active"_s);

    // The server rotates the line's TURN credentials and renames the user.
    QJsonObject profile = controller.current()->profile->json;
    QJsonArray lines = profile["lines"].toArray();
    QJsonObject line = lines[0].toObject();
    QJsonObject sipSettings = line["sip"].toObject();
    sipSettings["iceServers"] = QJsonArray{QJsonObject{{"urls", QJsonArray{"turn:127.0.0.1:3478"}}, {"username", "sara"},
        {"credential", "turn-rotated"}}};
    sipSettings["displayName"] = "Sara A.";
    line["sip"] = sipSettings;
    lines[0] = line;
    profile["lines"] = lines;
    // From now on the server answers the profile request with the changed JSON, which the refresh
    // below fetches.
    server.script({{"path", "/api/phone/me"}, {"json", profile}});
    std::optional<std::exception_ptr> refreshed;
    controller.refreshProfile([&](std::exception_ptr e) { refreshed = e; });
    KIVO_WAIT_FOR(refreshed.has_value());
    ASSERT_FALSE(*refreshed);
    // Proves that the new credential reached the session's account. Without this check the call
    // would also survive a refresh that changed nothing.
    EXPECT_EQ(sip::SipAccount::iceValue(controller.current()->accounts[0].iceServers.value(0), u"credential"_s), u"turn-rotated"_s);

    // Still talking: digits sent now reach the peer, and neither side ended the call.
    engine->sendDtmf(id, u"7"_s);
    // The digit must travel the whole way and be reported by the other process, which says more
    // than the engine's own view of the call.
    KIVO_WAIT_FOR(bob.has([](const QJsonObject& l) { return l["event"] == "dtmf"_L1 && l["digit"] == "7"_L1; }));
    ASSERT_FALSE(engine->currentCalls().isEmpty());
    EXPECT_EQ(engine->currentCalls().first().phase(), sip::CallPhase::active);
    EXPECT_EQ(bob.phase(), u"active"_s);
    EXPECT_EQ(engine->lastStatus().registration, sip::RegistrationStatus::registered);

    // Shuts the engine down while the clock, the media engine and the container it works with
    // still exist.
    engine->dispose();
}

} // namespace
