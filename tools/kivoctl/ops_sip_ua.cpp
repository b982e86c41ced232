// kivoctl operations of the SIP user agent: reading a SIP message, registering a line.
#include "kivoctl.h"

#include "core/sip/ua/sip_parser.h"
#include "core/sip/ua/user_agent.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <unistd.h>

using namespace kivo::sip;

namespace {

// Writes only the parts that are set, so a cause with just status 486 gives {"statusCode":486}.
// The status is tested for presence, not for being nonzero.
QJsonObject causeJson(const Cause& c)
{
    QJsonObject o;
    if (c.statusCode)
        o.insert(QStringLiteral("statusCode"), *c.statusCode);
    if (!c.causeWord.isEmpty())
        o.insert(QStringLiteral("cause"), c.causeWord);
    if (!c.reasonPhrase.isEmpty())
        o.insert(QStringLiteral("reasonPhrase"), c.reasonPhrase);
    return o;
}

// The "cause" key is left out when the cause is empty, so readers of the output must treat it as
// optional.
QJsonObject eventJson(const char* kind, const QString& state, const Cause& cause)
{
    QJsonObject o{{QStringLiteral("event"), QLatin1String(kind)}, {QStringLiteral("state"), state}};
    if (!cause.isEmpty())
        o.insert(QStringLiteral("cause"), causeJson(cause));
    return o;
}

// Carries a stop signal into the event loop: the handler writes to [1], a notifier watches [0]. It
// is global because a signal handler receives nothing but the signal number. Both ends stay -1
// until pipe() succeeds.
int g_stopPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls are allowed. write() is one; Qt calls
// are not, so the real shutdown is left to the event loop.
void onStopSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_stopPipe[1], &c, 1);
}

} // namespace

KIVOCTL_OPERATION(parse_sip, "parse-sip", "FILE: prints the start line and headers of a SIP message, or why it is rejected")
{
    if (ctl.args.size() != 1)
        return ctl.fail(QStringLiteral("usage: parse-sip FILE"), std::nullopt, 2);
    QFile f(ctl.args.first());
    if (!f.open(QIODevice::ReadOnly))
        return ctl.fail(QStringLiteral("cannot read %1").arg(ctl.args.first()));
    const ParseResult r = parseSipMessage(f.readAll());
    if (!r.message)
        return ctl.fail(QStringLiteral("rejected: %1").arg(r.error));
    const SipMessage& m = *r.message;
    QJsonObject start;
    // The start line has two shapes: method and uri for a request, statusCode and reasonPhrase for
    // a response.
    if (m.isRequest()) {
        start = {{QStringLiteral("method"), QString::fromUtf8(m.method)},
            {QStringLiteral("uri"), QString::fromUtf8(m.requestUri)}};
    } else {
        start = {{QStringLiteral("statusCode"), m.statusCode},
            {QStringLiteral("reasonPhrase"), QString::fromUtf8(m.reasonPhrase)}};
    }
    // An array of name and value pairs, not an object keyed by name: SIP headers such as Via may
    // repeat and their order matters, and an object would keep only one of each.
    QJsonArray headers;
    for (const SipHeader& h : m.headers)
        headers.append(QJsonObject{{QStringLiteral("name"), QString::fromUtf8(h.name)},
            {QStringLiteral("value"), QString::fromUtf8(h.value)}});
    QJsonObject out{{QStringLiteral("startLine"), start}, {QStringLiteral("headers"), headers},
        {QStringLiteral("bodyLength"), m.body.size()}};
    // A request can parse and still be unacceptable. A non-empty problem text is then shown as the
    // 400 answer it calls for; responses skip this, as a response is never answered.
    if (m.isRequest()) {
        const QByteArray problem = requestProblem(m);
        if (!problem.isEmpty())
            out.insert(QStringLiteral("answer"), QStringLiteral("400 %1").arg(QString::fromUtf8(problem)));
    }
    ctl.done(out);
}

// Returns while the registration is still running. Events are printed with ctl.line, which leaves
// the operation open, and ctl.done comes only from finish, after a stop signal or the end of
// --for. With neither, it keeps going.
KIVOCTL_OPERATION(sip_register, "register",
    "--url WSS_URL --user NAME --domain DOMAIN [--auth-user NAME] [--display-name TEXT] [--expires S] "
    "[--ca-file PEM] [--for SECONDS]: registers a line (password from the environment variable "
    "KIVO_SIP_PASSWORD or the first line of stdin) and prints transport and registration events "
    "as JSON lines until stopped")
{
    UaSettings s;
    s.webSocketUrl = QUrl(ctl.option(QStringLiteral("url")));
    const QString user = ctl.option(QStringLiteral("user"));
    const QString domain = ctl.option(QStringLiteral("domain"));
    // Checked before the password is asked for, so a wrong command line fails without waiting on
    // stdin.
    if (user.isEmpty() || domain.isEmpty() || s.webSocketUrl.isEmpty())
        return ctl.fail(QStringLiteral("register needs --url, --user and --domain"), std::nullopt, 2);
    s.uri = QStringLiteral("sip:%1@%2").arg(user, domain);
    s.authorizationUser = ctl.option(QStringLiteral("auth-user"), user);
    s.displayName = ctl.option(QStringLiteral("display-name"), user);
    s.extraCaFile = ctl.option(QStringLiteral("ca-file"));
    // toInt() gives 0 for text that is no number, and qMax lifts that to 1, so "abc", "0" and "-5"
    // all become 1. Zero must not get through, since in SIP it asks to remove the registration.
    // Without the option the default of UaSettings stays.
    if (ctl.hasOption(QStringLiteral("expires")))
        s.registerExpires = qMax(1, ctl.option(QStringLiteral("expires")).toInt());
    s.password = ctl.secret("KIVO_SIP_PASSWORD", "SIP password");

    auto* ua = new UserAgent(s, nullptr, qApp);
    if (QString problem = ua->settingsProblem(); !problem.isEmpty())
        return ctl.fail(problem, std::nullopt, 2);
    QObject::connect(ua, &UserAgent::transportEvent, qApp,
        [&ctl](const TransportEvent& e) { ctl.line(eventJson("transport", stateName(e.state), e.cause)); });
    QObject::connect(ua, &UserAgent::registrationEvent, qApp,
        [&ctl](const RegistrationEvent& e) { ctl.line(eventJson("registration", stateName(e.state), e.cause)); });
    QObject::connect(ua, &UserAgent::callEvent, qApp, [&ctl](Call* call, const CallEvent& e) {
        // This tool takes no calls.
        if (e.kind == CallEventKind::CallInitiation && call->direction() == Call::Direction::Incoming) {
            // The caller is reported before the call is ended with 486, SIP's Busy Here. Other
            // call events pass without output.
            ctl.line(QJsonObject{{QStringLiteral("event"), QStringLiteral("call")}, {QStringLiteral("from"), call->remoteIdentity()},
                {QStringLiteral("answer"), 486}});
            call->end(486);
        }
    });

    // Ends the run in order: unregister first, and only in its callback stop the agent and give
    // the final answer.
    auto finish = [ua, &ctl] {
        // The signal notifier and the timer each hold a copy of this lambda. A static flag is
        // shared by the copies, where a captured one would not be, so only the first call
        // unregisters.
        static bool finishing = false;
        if (std::exchange(finishing, true))
            return;
        ua->unregister([ua, &ctl] {
            ua->stop();
            ctl.done(QJsonObject{{QStringLiteral("event"), QStringLiteral("stopped")}});
        });
    };
    // The handlers are installed only once the pipe exists, so they always have a descriptor to
    // write to. If pipe() fails, the signals keep their previous action.
    if (::pipe(g_stopPipe) == 0) {
        std::signal(SIGINT, onStopSignal);
        std::signal(SIGTERM, onStopSignal);
        auto* notifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, finish);
    }
    // Seconds may be fractional: 1.5 becomes 1500 ms. Negative or unreadable values become 0,
    // which still runs finish from the event loop, after start() below.
    if (ctl.hasOption(QStringLiteral("for")))
        QTimer::singleShot(qMax(0, int(ctl.option(QStringLiteral("for")).toDouble() * 1000)), qApp, finish);
    // Started last, so that no early transport or registration event is missed by the connections
    // above.
    ua->start();
}
