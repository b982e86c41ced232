// kivoctl operations of the saved session, the outgoing line and the device helpers. They use
// --data-dir for session.json and active_line.json and --secrets-service for the credential
// store entry, so scripted checks never touch a user's real session.
//   KIVO_PASSWORD=... kivoctl --data-dir /tmp/k --secrets-service kivo-check sign-in --server URL --username sara
//   kivoctl --data-dir /tmp/k --secrets-service kivo-check sign-in --server URL --code 739184
//   kivoctl ... restore | sign-out | refresh-profile
//   kivoctl ... active-line get | active-line set LINE [--caller NUMBER]
//   kivoctl ... sender-for --extension 101 [--code *71] [--did 0219...] [--profile FILE]
//   kivoctl contact-key "+98 912 123 4567"
//   kivoctl square-png IN OUT
#include "kivoctl.h"

#include "core/api/api_result.h"
#include "core/platform/device_contacts.h"
#include "core/platform/profile_photo.h"
#include "core/session/active_line.h"
#include "core/session/session_providers.h"
#include "core/state/next_turn.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

using namespace kivo;
using namespace kivo::session;
using namespace Qt::Literals::StringLiterals;

namespace {

QJsonValue text(const std::optional<QString>& s) { return s ? QJsonValue(*s) : QJsonValue(); }

// One container per run, over the invocation's folder and credential store.
state::Container& containerFor(kivoctl::Invocation& ctl)
{
    // The first call fixes the folder and credential store for the whole process; later calls
    // ignore their argument. The callbacks in this file hold references to the container, which
    // stay valid because it is not deleted.
    static state::Container* c = nullptr;
    if (!c) {
        c = new state::Container();
        auto store = std::make_shared<SessionStore>(ctl.dataDir, std::make_shared<KeychainSecretStore>(ctl.secretsService));
        // The override has to be in place before anything reads sessionProvider, so that the
        // session is built on this run's store and not on the default one.
        c->overrideWith(sessionStoreProvider, state::overrideValue(sessionStoreProvider, store));
    }
    return *c;
}

// The order of the checks matters: a session that is reloading but still has data is described by
// that data, and an error is reported before the value is looked at.
QJsonObject describe(const SessionState& s)
{
    if (s.isLoading() && !s.hasData())
        return {{"state", "loading"}};
    if (s.hasError())
        return {{"state", "error"}, {"error", s.errorMessage()}};
    // Two levels can be empty: a null pointer means no settled value, an empty optional means a
    // settled value without a session. Both are reported as signedOut.
    const std::optional<PhoneSession>* current = s.settled();
    if (!current || !*current)
        return {{"state", "signedOut"}};
    const PhoneSession& p = **current;
    QJsonArray accounts;
    // Passwords, like the token below, appear only as a flag saying whether one is set, so the
    // output can be logged by a script.
    for (const sip::SipAccount& a : p.accounts)
        accounts.append(QJsonObject{{"id", a.id}, {"username", a.username}, {"label", a.label}, {"number", a.number},
            {"passwordSet", !a.password.isEmpty()}});
    QStringList extensions = p.ownExtensions().values();
    // Sorted to give scripts a stable order. The sort is by text, so 1001 comes before 101.
    extensions.sort();
    const QJsonArray own = QJsonArray::fromStringList(extensions);
    return {{"state", "signedIn"}, {"server", p.server()}, {"displayName", p.displayName()}, {"extension", p.extension()},
        {"ownExtensions", own}, {"accounts", accounts}, {"tokenSet", p.api && p.api->hasToken()}};
}

// Turns an exception into fields by throwing it again and catching it by type. The pointer must
// not be null. Only an API exception can carry a status; for other errors the field is null.
QJsonObject failure(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const api::KivoApiException& k) {
        return {{"error", k.error}, {"status", k.status ? QJsonValue(*k.status) : QJsonValue()}};
    } catch (const std::exception& x) {
        return {{"error", QString::fromUtf8(x.what())}, {"status", QJsonValue()}};
    }
}

// Restores the saved session, then runs `then` once restoring has finished.
void afterRestore(kivoctl::Invocation& ctl, std::function<void(SessionController&)> then)
{
    state::Container& c = containerFor(ctl);
    // This first read is what starts the restore; the timer then only watches its state.
    c.read(sessionProvider);
    auto timer = new QTimer();
    timer->setInterval(20);
    // The first check comes about 20 ms later, so then does not run before afterRestore has
    // returned. It runs for a failed restore too, and callers that need a session must check for
    // one. There is no time limit here.
    QObject::connect(timer, &QTimer::timeout, timer, [&c, timer, then] {
        if (c.read(sessionProvider).isLoading())
            return;
        // Stopped before then is called, so a further tick cannot run it twice. Deletion is
        // deferred because this lambda belongs to the timer's connection and is still running.
        timer->stop();
        timer->deleteLater();
        then(c.notifier(sessionProvider));
    });
    timer->start();
}

Completion report(kivoctl::Invocation& ctl)
{
    return [&ctl](std::exception_ptr e) {
        if (e) {
            const QJsonObject f = failure(e);
            ctl.fail(f["error"].toString(), f["status"].isNull() ? std::nullopt : std::optional<int>(f["status"].toInt()));
        }
        ctl.done(describe(containerFor(ctl).read(sessionProvider)));
    };
}

// A missing sender gives a null line. A sender without a caller ID still has its line id, with
// only caller set to null.
QJsonObject describe(const std::optional<Sender>& s)
{
    if (!s)
        return {{"line", QJsonValue()}};
    return {{"line", s->line.id}, {"caller", s->callerId ? QJsonValue(s->callerId->number) : QJsonValue()},
        {"shown", s->shown()}};
}

} // namespace

KIVOCTL_OPERATION(session_sign_in, "sign-in",
    "--server URL (--username U (password) | --code C): signs in and saves the session")
{
    // The password is fetched before the restore starts, and not at all when --code is given, so a
    // code sign-in does not ask for one.
    const QString password = ctl.hasOption(u"code"_s) ? QString() : ctl.secret("KIVO_PASSWORD", "password");
    // Signing in waits for the restore to end, so that a late restore result cannot overlap the
    // new session.
    afterRestore(ctl, [&ctl, password](SessionController& session) {
        const QString server = ctl.option(u"server"_s);
        if (ctl.hasOption(u"code"_s))
            session.signInWithCode(server, ctl.option(u"code"_s), report(ctl));
        else
            session.signInWithPassword(server, ctl.option(u"username"_s), password, report(ctl));
    });
}

KIVOCTL_OPERATION(session_restore, "restore", ": restores the saved session and checks it with the server")
{
    // The state is described as it stands: a failed restore is printed as state "error" through
    // done, and no saved session as "signedOut".
    afterRestore(ctl, [&ctl](SessionController&) { ctl.done(describe(containerFor(ctl).read(sessionProvider))); });
}

KIVOCTL_OPERATION(session_sign_out, "sign-out", ": signs out (logout request, files and secrets deleted)")
{
    afterRestore(ctl, [&ctl](SessionController& session) { session.signOut(report(ctl)); });
}

KIVOCTL_OPERATION(session_refresh_profile, "refresh-profile", ": restores, then fetches the profile again")
{
    afterRestore(ctl, [&ctl](SessionController& session) { session.refreshProfile(report(ctl)); });
}

KIVOCTL_OPERATION(session_active_line, "active-line", "get | set LINE [--caller NUMBER]: the outgoing line")
{
    afterRestore(ctl, [&ctl](SessionController&) {
        state::Container& c = containerFor(ctl);
        // Static so that the provider stays listened to after this lambda returns, while the
        // queued call below still needs it.
        static state::Subscription keep = c.listen(activeLineProvider, [](const std::optional<Sender>&) {});
        // The line's file is read from a queued call once the line is first listened to;
        // this one is queued after it.
        state::deferToNextTurn(nullptr, [&ctl, &c] {
            const QString what = ctl.args.value(0);
            if (what == "get"_L1)
                return ctl.done(describe(c.read(activeLineProvider)));
            if (what != "set"_L1)
                return ctl.fail(u"Say get or set."_s);
            const std::optional<PhoneSession> s = c.notifier(sessionProvider).current();
            if (!s || !s->profile)
                return ctl.fail(u"Not signed in."_s);
            bool ok = false;
            // A missing or non-numeric LINE leaves ok false. The loop then skips each line and the
            // message after it is given, so 0 from the failed conversion cannot match a line.
            const int id = ctl.args.value(1).toInt(&ok);
            for (const api::PhoneLine& l : s->profile->registrable()) {
                if (!ok || l.id != id)
                    continue;
                std::optional<api::CallerId> chosen;
                // Without --caller nothing is chosen and the line is selected with no caller ID.
                // With it, the number must equal one of this line's caller IDs character for
                // character.
                for (const api::CallerId& cid : l.callerIds) {
                    if (ctl.hasOption(u"caller"_s) && cid.number == ctl.option(u"caller"_s))
                        chosen = cid;
                }
                if (ctl.hasOption(u"caller"_s) && !chosen)
                    return ctl.fail(u"That line has no such caller ID."_s);
                c.notifier(activeLineProvider).select(l, chosen);
                // Read back from the provider, so the output shows what the selection led to and
                // not just what was asked for.
                return ctl.done(describe(c.read(activeLineProvider)));
            }
            ctl.fail(u"No registrable line with that id."_s);
        });
    });
}

KIVOCTL_OPERATION(session_sender_for, "sender-for",
    "--extension E [--code C] [--did D] [--profile FILE]: the line and caller ID of a history call")
{
    // Shared by both sources of the profile: called directly for --profile and from the load
    // callback for the saved session. An option that is absent is passed as nullopt, which keeps
    // it distinct from one given as an empty string.
    auto answer = [&ctl](const std::optional<api::PhoneProfile>& profile) {
        const auto r = senderFor(profile, ctl.option(u"extension"_s),
            ctl.hasOption(u"code"_s) ? std::optional(ctl.option(u"code"_s)) : std::nullopt,
            ctl.hasOption(u"did"_s) ? std::optional(ctl.option(u"did"_s)) : std::nullopt);
        if (!r)
            return ctl.done(QJsonObject{{"match", false}});
        ctl.done(QJsonObject{{"match", true}, {"line", r->second},
            {"caller", r->first ? QJsonValue(r->first->number) : QJsonValue()}});
    };
    try {
        if (ctl.hasOption(u"profile"_s)) {
            QFile f(ctl.option(u"profile"_s));
            if (!f.open(QIODevice::ReadOnly))
                return ctl.fail(u"Cannot read the profile file."_s);
            // Text that is not valid JSON does not throw in QJsonDocument; it becomes an empty
            // object, and that is what PhoneProfile::fromJson receives.
            return answer(api::PhoneProfile::fromJson(QJsonDocument::fromJson(f.readAll()).object()));
        }
    } catch (const std::exception& e) {
        return ctl.fail(QString::fromUtf8(e.what()));
    }
    // The saved session's profile, with its secrets, without asking the server.
    auto store = std::make_shared<SessionStore>(ctl.dataDir, std::make_shared<KeychainSecretStore>(ctl.secretsService));
    store->load([&ctl, store, answer](LoadResult r) {
        if (!r.error.isEmpty())
            return ctl.fail(r.error);
        try {
            // Having no saved session is not a failure here: senderFor gets nullopt and its result
            // decides the answer.
            answer(r.session && r.session->profile ? std::optional(api::PhoneProfile::fromJson(*r.session->profile)) : std::nullopt);
        } catch (const std::exception& e) {
            ctl.fail(QString::fromUtf8(e.what()));
        }
    });
}

KIVOCTL_OPERATION(session_contact_key, "contact-key", "NUMBER: the contacts lookup key of a number")
{
    // The key is null in the output when the number gives none.
    ctl.done(QJsonObject{{"key", text(platform::DeviceContacts::key(ctl.args.value(0)))}});
}

KIVOCTL_OPERATION(session_square_png, "square-png", "IN OUT: writes the 256 x 256 profile picture of IN to OUT")
{
    QFile in(ctl.args.value(0));
    if (!in.open(QIODevice::ReadOnly))
        return ctl.fail(u"Cannot read %1"_s.arg(ctl.args.value(0)));
    try {
        const QByteArray png = platform::squarePng(in.readAll());
        QFile out(ctl.args.value(1));
        // Comparing the count catches a short write as well as an error, for which write returns
        // -1.
        if (!out.open(QIODevice::WriteOnly) || out.write(png) != png.size())
            return ctl.fail(u"Cannot write %1"_s.arg(ctl.args.value(1)));
        // The size is measured by decoding the PNG bytes just made, not assumed to be 256. Bytes
        // that did not decode would show as 0 by 0.
        const QImage check = QImage::fromData(png, "PNG");
        ctl.done(QJsonObject{{"width", check.width()}, {"height", check.height()}, {"bytes", png.size()}});
    } catch (const std::exception& e) {
        ctl.fail(QString::fromUtf8(e.what()));
    }
}
