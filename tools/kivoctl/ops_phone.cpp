// kivoctl phone: a second phone on the call engine, for tests and the demo. It signs in (a saved
// session, a connection code or one bare SIP line), registers, reads commands on stdin and prints
// every engine change and log line as one JSON line.
//   kivoctl --data-dir DIR --secrets-service NAME phone
//   kivoctl phone --server URL --code CODE
//   KIVO_SIP_PASSWORD=... kivoctl phone --sip-uri sip:1203@example.test --ws-url wss://sip.example.test/ws
// Test mode: --mic FILE.wav|tone:HZ and --record FILE.wav (call n > 1 records to FILE-n.wav),
// --auto-answer SECONDS, --loopback-ice (loopback-only networks), --ca-file PEM (wss:// tests).
#include "kivoctl.h"
#include "phone_json.h"

#include "core/api/kivo_api.h"
#include "core/platform/app_quit.h"
#include "core/session/session_providers.h"
#include "core/session/session_store.h"
#include "core/sip/call_engine.h"
#include "core/sip/media/media_engine.h"
#include "core/sip/ua_line_agent.h"

#include <QCoreApplication>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace kivo;
using namespace kivo::sip;
using namespace kivoctl::phone;

namespace {

// Joins three inputs (stdin commands, engine signals and timers) to one output, the JSON lines of
// m_ctl. It runs on the Qt event loop: nothing here waits, and results of engine calls arrive
// later through callbacks or signals. Construct it first, set autoAnswerSeconds, then call start
// with the accounts.
class Phone : public QObject {
public:
    Phone(kivoctl::Invocation& ctl, std::shared_ptr<media::MediaEngine> media, QString caFile) : m_ctl(ctl), m_media(std::move(media))
    {
        EngineDeps deps;
        deps.clock = state::systemClock();
        // The engine calls this whenever it needs a line agent, so it may run long after the
        // constructor. It therefore captures caFile by value, and it copies the settings because
        // the given ones are const and the extra CA file has to be added.
        deps.makeAgent = [this, caFile](const UaSettings& given) {
            UaSettings s = given;
            s.extraCaFile = caFile;
            auto agent = std::make_unique<UaLineAgent>(s, m_media);
            // Digits the far end sends and its hold: the engine has no use for them, a test does.
            QObject::connect(agent->userAgent(), &UserAgent::callEvent, this, [this](Call* call, const CallEvent& event) {
                // Tried on each call event, not once per call, because the call's media may not
                // exist yet at the first events. followDtmf itself prevents a double connection.
                followDtmf(call);
                tellRemoteHold(call, event);
            });
            return agent;
        };
        m_engine = std::make_unique<CallEngine>(std::move(deps));
        QObject::connect(m_engine.get(), &SipService::status, this, [this](const SipStatus& s) { m_ctl.line(statusJson(s)); });
        QObject::connect(m_engine.get(), &SipService::calls, this, [this](const QList<CallInfo>& calls) {
            // The list is printed before auto-answer looks at it, so the output shows a call
            // ringing ahead of any change that answering brings.
            m_ctl.line(callsJson(calls));
            autoAnswer(calls);
        });
        QObject::connect(m_engine.get(), &SipService::log, this,
            [this](const QString& line) { m_ctl.line(QJsonObject{{"event", "log"}, {"line", line}}); });
        QObject::connect(m_engine.get(), &SipService::notice, this,
            [this](const QString& text) { m_ctl.line(QJsonObject{{"event", "notice"}, {"text", text}}); });
    }

    // Commands are read only from here on, once the accounts are known. Input typed during sign-in
    // waits in the pipe until the notifier exists.
    void start(const QList<SipAccount>& accounts)
    {
        m_engine->connect(accounts);
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        QObject::connect(input, &QSocketNotifier::activated, this, [this, input] {
            char buf[4096];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) {
                // A closed pipe stays readable, so an enabled notifier would fire again and again
                // without end. A read error ends input in the same way.
                input->setEnabled(false); // stdin closed: go on until quit, a signal or --for
                return;
            }
            // One read may hold several commands or only part of one, so bytes collect here until
            // a newline arrives. After "hold 7\nunho", the command "hold 7" runs and "unho" waits
            // for the next read. A last line without a newline is not run.
            m_pending.append(buf, int(n));
            qsizetype nl;
            while ((nl = m_pending.indexOf('\n')) >= 0) {
                // Decoded only once the line is complete, since a read may end in the middle of a
                // multi-byte UTF-8 character. Trimming also removes the carriage return of a CRLF
                // line.
                const QString line = QString::fromUtf8(m_pending.left(nl)).trimmed();
                m_pending.remove(0, nl + 1);
                if (!line.isEmpty())
                    command(line);
            }
        });
    }

    void quit()
    {
        // The quit command, a termination signal and --for can all arrive here; only the first one
        // starts the disconnect, so "stopped" is not requested twice.
        if (std::exchange(m_quitting, true))
            return;
        m_engine->disconnect([this] {
            m_ctl.line(QJsonObject{{"event", "stopped"}});
            // Media threads may still be winding down: nothing is left to tear down in order.
            std::fflush(stdout);
            ::_exit(0);
        });
    }

    // Negative means off; 0 is a real value and answers at the next turn of the event loop. It
    // must be set before calls arrive, as autoAnswer reads it at each change of the call list.
    double autoAnswerSeconds = -1;

private:
    void error(const QString& text) { m_ctl.line(QJsonObject{{"event", "error"}, {"error", text}}); }

    // Returns a copy, so the result stays usable if the engine changes its list afterwards.
    std::optional<CallInfo> find(const QString& id) const
    {
        for (const CallInfo& c : m_engine->currentCalls())
            if (c.id() == id)
                return c;
        return std::nullopt;
    }

    // Words are split at spaces, so a target or digit string cannot contain one. Each branch tests
    // the name first and then the form. A known command in a wrong form falls through to the end
    // of the chain, where the last two branches decide whether an error still has to be printed.
    void command(const QString& line)
    {
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString cmd = w.value(0);
        const QString id = w.value(1);
        // Checks the word count and that the call exists, and prints the error itself. The number
        // counts the words after the command: "dtmf ID 12" has three words and so needs
        // needCall(2). It must stand after the name test in each condition, or other commands
        // would print its errors.
        auto needCall = [&](int args) {
            if (w.size() != args + 1) {
                error(QStringLiteral("usage: %1 ID%2").arg(cmd, args > 1 ? QStringLiteral(" ...") : QString()));
                return false;
            }
            if (!find(id)) {
                error(QStringLiteral("no call %1").arg(id));
                return false;
            }
            return true;
        };
        if (cmd == QLatin1String("call") && w.size() == 2) {
            // The target is captured by value because the word list is gone by the time the engine
            // reports back.
            m_engine->call(w[1], std::nullopt, [this, target = w[1]](bool ok) {
                m_ctl.line(QJsonObject{{"event", "call"}, {"target", target}, {"ok", ok}});
            });
        } else if (cmd == QLatin1String("answer") && needCall(1)) {
            m_engine->answer(id);
        } else if (cmd == QLatin1String("decline") && needCall(1)) {
            // Decline shares hangup with the hangup command, so this test is what keeps it from
            // ending a call that is already answered or outgoing. find cannot be empty here, as
            // needCall has just found the same id.
            if (find(id)->isIncomingRinging())
                m_engine->hangup(id);
            else
                error(QStringLiteral("call %1 is not ringing").arg(id));
        } else if (cmd == QLatin1String("hangup") && needCall(1)) {
            m_engine->hangup(id);
        } else if ((cmd == QLatin1String("hold") || cmd == QLatin1String("unhold")) && needCall(1)) {
            // One branch serves both words: "hold" passes true and "unhold" passes false. Mute
            // below works the same way.
            m_engine->setHeld(id, cmd == QLatin1String("hold"));
        } else if ((cmd == QLatin1String("mute") || cmd == QLatin1String("unmute")) && needCall(1)) {
            m_engine->setMuted(id, cmd == QLatin1String("mute"));
        } else if (cmd == QLatin1String("swap") && w.size() == 1) {
            m_engine->swap();
        } else if (cmd == QLatin1String("dtmf") && needCall(2)) {
            m_engine->sendDtmf(id, w[2]);
        } else if (cmd == QLatin1String("transfer") && needCall(2)) {
            m_engine->transfer(id, w[2]);
        } else if (cmd == QLatin1String("stats") && needCall(1)) {
            // The second request starts inside the first one's callback so that both results share
            // one JSON line. A result that is not available is written as null, which keeps the
            // fields present for a script.
            m_engine->liveStats(id, [this, id](std::optional<CallStats> stats) {
                m_engine->audioStats(id, [this, id, stats](std::optional<AudioBytes> bytes) {
                    m_ctl.line(QJsonObject{{"event", "stats"}, {"id", id}, {"stats", stats ? QJsonValue(statsJson(*stats)) : QJsonValue()},
                        {"audio", bytes ? QJsonValue(QJsonObject{{"received", bytes->received}, {"sent", bytes->sent}}) : QJsonValue()}});
                });
            });
        } else if (cmd == QLatin1String("status") && w.size() == 1) {
            m_ctl.line(statusJson(m_engine->lastStatus()));
            m_ctl.line(callsJson(m_engine->currentCalls()));
        } else if (cmd == QLatin1String("quit") && w.size() == 1) {
            // A name missing from this list is reported as unknown, so a new command has to be
            // added here as well as given a branch.
            quit();
        } else if (!QStringList{"call", "answer", "decline", "hangup", "hold", "unhold", "mute", "unmute", "swap", "dtmf",
                       "transfer", "stats", "status", "quit"}.contains(cmd)) {
            error(QStringLiteral("unknown command: %1").arg(cmd));
        } else if (cmd == QLatin1String("call") || cmd == QLatin1String("swap") || cmd == QLatin1String("status") || cmd == QLatin1String("quit")) {
            error(QStringLiteral("usage: %1%2").arg(cmd, cmd == QLatin1String("call") ? QStringLiteral(" TARGET") : QString()));
        }
    }

    void autoAnswer(const QList<CallInfo>& calls)
    {
        if (autoAnswerSeconds < 0)
            return;
        for (const CallInfo& c : calls) {
            if (!c.isIncomingRinging() || m_autoAnswered.contains(c.id()))
                continue;
            // The call list is sent again on later changes while the call still rings. Remembering
            // the id keeps each call to one timer.
            m_autoAnswered.insert(c.id());
            // Seconds become whole milliseconds, so 1.5 waits 1500 ms. The timer holds only the
            // id, since the list entry does not outlive this loop.
            QTimer::singleShot(int(autoAnswerSeconds * 1000), this, [this, id = c.id()] { m_engine->answer(id); });
        }
    }

    void followDtmf(Call* call)
    {
        // Null when there is no call, no media yet, or media of another kind. Nothing is recorded
        // then, so a later event can try again.
        auto* pc = call ? dynamic_cast<media::PeerConnection*>(call->media()) : nullptr;
        if (!pc || m_dtmfFollowed.contains(pc))
            return;
        m_dtmfFollowed.insert(pc);
        // Drops the address when the connection goes. A later connection could be allocated at the
        // same address and would otherwise be taken for one already followed.
        QObject::connect(pc, &QObject::destroyed, this, [this, pc] { m_dtmfFollowed.remove(pc); });
        // The id is copied now, so reporting a digit does not need the Call pointer to be still
        // valid.
        QObject::connect(pc, &media::PeerConnection::dtmfReceived, this, [this, id = call->id()](const QString& digit) {
            m_ctl.line(QJsonObject{{"event", "dtmf"}, {"id", id}, {"digit", digit}});
        });
    }

    void tellRemoteHold(Call* call, const CallEvent& event)
    {
        // Only the far end's hold is reported here. A hold made with this program's own command
        // has another originator and would otherwise look like a remote one.
        if (!call || event.originator != Originator::Remote
            || (event.kind != CallEventKind::Hold && event.kind != CallEventKind::Unhold))
            return;
        m_ctl.line(QJsonObject{{"event", "remote"}, {"id", call->id()},
            {"held", event.kind == CallEventKind::Hold}});
    }

    kivoctl::Invocation& m_ctl;
    std::shared_ptr<media::MediaEngine> m_media;
    std::unique_ptr<CallEngine> m_engine;
    // Bytes read from stdin that do not yet form a whole line.
    QByteArray m_pending;
    QSet<QString> m_autoAnswered;
    // Addresses used only for comparison, never dereferenced, hence const void*.
    QSet<const void*> m_dtmfFollowed;
    bool m_quitting = false;
};

// The accounts of a profile JSON (a saved session's, or a sign-in answer's).
QList<SipAccount> accountsOf(const api::PhoneProfile& profile)
{
    return session::SessionController::accounts(profile);
}

// Tries three sources in order: a bare SIP line, a server with a code, then the saved session. The
// first one whose options appear is final, even if it fails. The bare line calls then before
// returning; the other two call it later, so ctl must outlive them.
void signIn(kivoctl::Invocation& ctl, std::function<void(QList<SipAccount>)> then)
{
    // Either option alone selects this branch, so a forgotten partner is reported instead of the
    // saved session being used unnoticed.
    if (ctl.hasOption("sip-uri") || ctl.hasOption("ws-url")) {
        const QString uri = ctl.option("sip-uri");
        const QString user = uri.mid(4).section(QLatin1Char('@'), 0, 0);
        const QString domain = uri.section(QLatin1Char('@'), 1);
        if (!uri.startsWith(QLatin1String("sip:")) || user.isEmpty() || domain.isEmpty() || ctl.option("ws-url").isEmpty())
            return ctl.fail(QStringLiteral("phone needs --sip-uri sip:USER@DOMAIN and --ws-url URL"), std::nullopt, 2);
        SipAccount a;
        a.id = 1;
        a.wssUrl = ctl.option("ws-url");
        a.domain = domain;
        a.username = user;
        // Never on the command line, where other users could read it.
        a.password = qEnvironmentVariable("KIVO_SIP_PASSWORD");
        if (ctl.hasOption("display-name"))
            a.displayName = ctl.option("display-name");
        if (a.password.isEmpty())
            return ctl.fail(QStringLiteral("phone needs the SIP password in KIVO_SIP_PASSWORD"), std::nullopt, 2);
        return then({a});
    }
    if (ctl.hasOption("server") || ctl.hasOption("code")) {
        QString server;
        try {
            server = api::KivoApi::normalizeServer(ctl.option("server"));
        } catch (const std::exception&) {
            return ctl.fail(QStringLiteral("That server address is not valid."), std::nullopt, 2);
        }
        // Owned by the application because the request is still running when this function
        // returns.
        auto* api = new api::KivoApi(server, std::nullopt, {}, qApp);
        api->provision(ctl.option("code"), QStringLiteral("kivoctl phone"), [&ctl, then](api::ApiResult<api::SignIn> r) {
            if (!r)
                return ctl.fail(r.error().message(), r.error().status());
            then(accountsOf(r.value().profile));
        });
        return;
    }
    auto store = std::make_shared<session::SessionStore>(ctl.dataDir, std::make_shared<session::KeychainSecretStore>(ctl.secretsService));
    // The callback holds the store too, which keeps it alive until loading has finished.
    store->load([&ctl, store, then](session::LoadResult r) {
        if (!r.error.isEmpty())
            return ctl.fail(r.error);
        if (!r.session || !r.session->profile)
            return ctl.fail(QStringLiteral("No saved session in %1").arg(ctl.dataDir));
        try {
            then(accountsOf(api::PhoneProfile::fromJson(*r.session->profile)));
        } catch (const std::exception& e) {
            ctl.fail(QStringLiteral("The saved profile cannot be read: %1").arg(QString::fromUtf8(e.what())));
        }
    });
}

} // namespace

KIVOCTL_OPERATION(phone, "phone",
    "[--server URL --code CODE | --sip-uri sip:USER@DOMAIN --ws-url URL [--display-name NAME] (password in "
    "KIVO_SIP_PASSWORD)] "
    "[--auto-answer SECONDS] [--mic FILE.wav|tone:HZ] [--record FILE.wav] [--loopback-ice] [--ca-file PEM] [--for SECONDS]: "
    "registers the lines (of the saved session by default) and reads commands on stdin: call TARGET, answer ID, "
    "decline ID, hangup ID, hold ID, unhold ID, swap, mute ID, unmute ID, dtmf ID DIGITS, transfer ID TARGET, stats ID, "
    "status, quit; prints every engine change and log line as a JSON line, and the far end's digits and hold")
{
    if (!ctl.args.isEmpty())
        return ctl.fail(QStringLiteral("phone takes no arguments"), std::nullopt, 2);

    media::EngineOptions options;
    const QString mic = ctl.option("mic");
    if (mic.startsWith(QLatin1String("tone:"))) {
        options.input = media::InputMode::Tone;
        // "tone:440" gives 440. Text that is not a number converts to 0, so the check below
        // refuses it together with zero and negative values.
        options.toneHz = mic.mid(5).toDouble();
        if (options.toneHz <= 0)
            return ctl.fail(QStringLiteral("--mic tone:HZ needs a frequency"), std::nullopt, 2);
    } else if (!mic.isEmpty()) {
        options.input = media::InputMode::WavFile;
        options.inputWav = mic;
    }
    options.recordPath = ctl.option("record");
    options.loopbackIce = ctl.flag("loopback-ice");
    auto media = std::make_shared<media::MediaEngine>(options);

    auto* phone = new Phone(ctl, media, ctl.option("ca-file"));
    phone->setParent(qApp);
    // Negative values are raised to 0, because a negative one would mean off. Text that is not a
    // number also becomes 0 and answers at once.
    if (ctl.hasOption("auto-answer"))
        phone->autoAnswerSeconds = std::max(0.0, ctl.option("auto-answer").toDouble());
    // Installed before signing in, so a signal during a slow sign-in also goes through quit. The
    // --for timer likewise starts now, and its time includes the sign-in.
    platform::onTerminationSignals(qApp, [phone] { phone->quit(); });
    if (ctl.hasOption("for"))
        QTimer::singleShot(std::max(0, int(ctl.option("for").toDouble() * 1000)), phone, [phone] { phone->quit(); });
    signIn(ctl, [phone](const QList<SipAccount>& accounts) { phone->start(accounts); });
}
