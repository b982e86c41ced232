/*
 * Decides whether the pad can call, and prepares the names and numbers it suggests. The directory
 * and the loaded history become one stream of candidates, which recentMatches() also uses to put
 * names to dialled numbers. Call IDs are answered by lookupAnswer() in both cases, whether the
 * record came from the loaded history or from the server, so the two give the same kind of answer.
 * Apart from the server lookup, the functions work on what they are given and keep nothing.
 */
#include "phone_rules.h"

#include "callable.h"

#include "core/l10n/digits.h"
#include "core/session/session_providers.h"
#include "core/l10n/translation.h"
#include "core/data/number_key.h"

#include <QSet>

namespace kivo::calls {

namespace {

// Only the digits 0 to 9 count, not Persian ones.
bool hasDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

DialReadiness dialReadiness(const QList<session::LineState>& lines, const std::optional<session::Sender>& sender,
    const std::optional<sip::SipStatus>& given)
{
    const sip::SipStatus status = given.value_or(sip::SipStatus{});
    DialReadiness r;
    // With a single line, or no sender to pick one, the overall registration decides.
    if (lines.size() < 2 || !sender) {
        r.ready = status.registration == sip::RegistrationStatus::registered;
    } else {
        // A sender whose line is no longer in the list leaves ready false.
        for (const session::LineState& s : lines) {
            if (s.line.id == sender->line.id)
                r.ready = s.registered;
        }
    }
    // The sender's own line comes first here, and the overall registration stands in when the line
    // has no entry.
    const sip::RegistrationStatus lineStatus
        = sender ? status.lines.value(sender->line.id, status.registration) : status.registration;
    r.connecting = lineStatus != sip::RegistrationStatus::failed;
    // The text is filled in even when the line is ready, so ready has to be looked at first. With
    // the error "timeout" it reads "Not registered (timeout)".
    if (status.registration == sip::RegistrationStatus::failed) {
        r.statusText = QStringLiteral("Not registered");
        if (status.error)
            r.statusText += QStringLiteral(" (") + *status.error + QStringLiteral(")");
    } else {
        r.statusText = QStringLiteral("Connecting to your phone system…");
    }
    return r;
}

DialCandidates dialCandidates(const QList<api::Colleague>& people, const QList<api::CallRecord>& calls)
{
    // The lists are captured by value, so the candidates can outlive the arguments. The
    // translations are made on each walk and follow a change of language.
    return [people, calls](const std::function<void(const DialCandidate&)>& each) {
        for (const api::Colleague& p : people) {
            each(DialCandidate{p.displayName, p.extension, l10n::tr(QStringLiteral("Ext. ") + p.extension),
                DialAvatar{p.displayName, p.username, p.avatarVersion, p.extension}});
        }
        const QString recent = l10n::tr(QStringLiteral("Recent"));
        // Repeated calls with one number are passed on each time; nothing is merged here.
        for (const api::CallRecord& c : calls) {
            if (!callable(c.number))
                continue;
            // Only an internal call lends its origin name; other calls go in without one.
            const QString name = c.direction == api::CallRecordDirection::internal ? c.originName.value_or(QString()) : QString();
            each(DialCandidate{name, c.number, recent, DialAvatar{name, QString(), 0, c.number}});
        }
    };
}

double callWeight(const api::CallRecord& call)
{
    // Direction is tested before the answer, so an outbound call nobody picked up still weighs
    // 1.0, while an unanswered internal one falls to 0.2.
    if (call.direction == api::CallRecordDirection::outbound)
        return 1.0;
    if (!call.answered)
        return 0.2;
    return call.direction == api::CallRecordDirection::internal ? 0.8 : 0.6;
}

DialScores historyScores(const QList<api::CallRecord>& calls, const QDateTime& now)
{
    QList<ScoredCall> scored;
    scored.reserve(calls.size());
    for (const api::CallRecord& c : calls)
        scored.append(ScoredCall{c.startedAt, c.number, callWeight(c)});
    return callScores(scored, now);
}

QList<DialMatch> recentMatches(const QStringList& dialled, const DialCandidates& candidates)
{
    QList<DialMatch> out;
    QSet<QString> taken;
    const QString recent = l10n::tr(QStringLiteral("Recent"));
    for (const QString& number : dialled) {
        // Skipped numbers do not use up a place: the limit counts the rows made, not the numbers
        // looked at.
        if (out.size() >= 3)
            break;
        if (!callable(number))
            continue; // dialled by an earlier version, which let "Anonymous" be called
        // A number without a key stands for itself; otherwise all such numbers would share the
        // empty key and only the first would be shown.
        const QString key = data::numberKey(number).isEmpty() ? number : data::numberKey(number);
        if (taken.contains(key))
            continue;
        taken.insert(key);
        const QList<DialMatch> best = matchDialed(number, candidates, 1);
        DialMatch m{QString(), number, recent, DialMatch::recent, std::nullopt};
        // The best match may be a weaker one, and its name would then belong to somebody else's
        // number. The row keeps the number as it was dialled either way.
        if (!best.isEmpty() && best.first().rank == DialMatch::sameNumber) {
            m.name = best.first().name;
            m.avatar = best.first().avatar;
        }
        out.append(m);
    }
    return out;
}

std::optional<CallLookup> lookupInHistory(const QList<api::CallRecord>& calls, const QString& callId)
{
    for (const api::CallRecord& c : calls) {
        if (c.id == callId)
            return lookupAnswer(c);
    }
    return std::nullopt;
}

CallLookup lookupAnswer(const std::optional<api::CallRecord>& record)
{
    if (!record)
        return CallLookup{CallLookup::notFound, {}};
    // A record can hold a word such as "Anonymous" in place of a number; it was found, but gives
    // nothing to dial.
    if (hasDigit(record->number))
        return CallLookup{CallLookup::number, record->number};
    return CallLookup{CallLookup::noNumber, {}};
}

const state::Provider<ServerCallLookup> serverCallLookupProvider("serverCallLookup", [](state::Ref& ref) {
    // The lookup keeps this pointer, so it must not be used after the container is gone.
    state::Container* container = &ref.container();
    return ServerCallLookup([container](const QString& callId, std::function<void(CallLookup)> done) {
        // The session is read at each lookup, not when the provider is built, so a later sign-in
        // is picked up.
        const auto value = container->read(session::sessionProvider);
        const auto* session = value.settled();
        if (!session || !*session || !(*session)->api)
            return done(CallLookup{CallLookup::failed, {}});
        const session::PhoneSession s = **session;
        s.api->history(s.ownExtensions(), [done](api::ApiResult<api::HistoryPageResult> r) {
            // A failed request and an empty page differ: the first answers failed, the second
            // notFound. Otherwise the first call of the page is the answer.
            if (!r)
                return done(CallLookup{CallLookup::failed, {}});
            const QList<api::CallRecord>& calls = r.value().calls;
            done(lookupAnswer(calls.isEmpty() ? std::nullopt : std::optional(calls.first())));
        }, api::HistoryQuery{0, callId});
    });
});

} // namespace kivo::calls
