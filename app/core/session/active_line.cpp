/*
 * Works out which line and caller ID a call uses. ActiveLine remembers a line id and a caller
 * number, and choose() matches them against the lines that are registrable at each build. The
 * stored choice is loaded one turn after the first build that has lines, and then replaces the
 * state. linesProvider joins the profile's lines with the engine's status, while senderFor
 * searches the profile alone and does not depend on the current choice.
 */
#include "active_line.h"

#include "session_log.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "core/state/next_turn.h"

#include <QCoreApplication>
#include <QDebug>

namespace kivo::session {

QString Sender::dialTarget(const QString& number) const
{
    return callerId ? callerId->dialTarget(number) : number;
}

QString Sender::shown() const
{
    return callerId ? callerId->number : line.shown();
}

std::optional<Sender> ActiveLine::choose(const QList<api::PhoneLine>& registrable, std::optional<int> lineId,
    const std::optional<QString>& caller)
{
    if (registrable.isEmpty())
        return std::nullopt;
    // The first line stands unless the remembered id is found, so an id that is no longer
    // registrable still gives a usable sender.
    const api::PhoneLine* line = &registrable.first();
    if (lineId) {
        for (const api::PhoneLine& l : registrable) {
            if (l.id == *lineId) {
                line = &l;
                break;
            }
        }
    }
    std::optional<api::CallerId> chosen;
    if (caller) {
        for (const api::CallerId& c : line->callerIds) {
            if (c.number == *caller) {
                chosen = c;
                break;
            }
        }
    }
    // A caller number that this line does not have falls back to its first caller ID, as does no
    // number at all. Only a line without caller IDs gives a sender without one.
    if (!chosen && !line->callerIds.isEmpty())
        chosen = line->callerIds.first();
    return Sender{*line, chosen};
}

std::optional<Sender> ActiveLine::build(state::Ref& ref)
{
    m_store = ref.read(sessionStoreProvider);
    const SessionProfile current = ref.watch(sessionProfileProvider);
    m_registrable = current.profile() ? current.profile()->registrable() : QList<api::PhoneLine>();
    if (m_registrable.isEmpty())
        return std::nullopt;
    // The flag is set before the load is queued, so a rebuild in between does not queue a second
    // one. A profile without registrable lines has returned above and leaves the load to a later
    // build.
    if (!m_loaded) {
        m_loaded = true;
        state::deferToNextTurn(nullptr, [this, alive = alive()] {
            // The lambda holds a bare this, so the token must be tested before any member is
            // touched.
            if (!alive.expired())
                load();
        });
    }
    return choose(m_registrable, m_line, m_caller);
}

void ActiveLine::load()
{
    const ActiveLineChoice file = m_store->loadActiveLine();
    if (!file.line || (file.line == m_line && file.caller == m_caller))
        return;
    m_line = file.line;
    m_caller = file.caller;
    setState(choose(m_registrable, m_line, m_caller));
}

void ActiveLine::select(const api::PhoneLine& line, const std::optional<api::CallerId>& callerId)
{
    m_line = line.id;
    m_caller = callerId ? std::optional<QString>(callerId->number) : std::nullopt;
    setState(Sender{line, callerId});
    // The choice in memory stands even when the file cannot be written.
    const QString error = m_store->saveActiveLine(line.id, m_caller);
    if (!error.isEmpty())
        qCWarning(sessionLog).noquote() << "could not save the chosen line:" << error;
}

const state::NotifierProvider<ActiveLine> activeLineProvider("activeLine");

const state::Provider<QList<LineState>> linesProvider("lines", [](state::Ref& ref) {
    const SessionProfile current = ref.watch(sessionProfileProvider);
    const sip::SipStatus status = ref.watch(sip::sipStatusProvider);
    QList<LineState> out;
    if (!current.profile())
        return out;
    for (const api::PhoneLine& l : current.profile()->registrable())
        out.append({l, status.lines.value(l.id, sip::RegistrationStatus::unregistered) == sip::RegistrationStatus::registered});
    return out;
});

std::optional<std::pair<std::optional<api::CallerId>, int>> senderFor(const std::optional<api::PhoneProfile>& profile,
    const QString& extension, const std::optional<QString>& serviceCode, const std::optional<QString>& did)
{
    if (!profile)
        return std::nullopt;
    const QList<api::PhoneLine>& lines = profile->lines;
    if (serviceCode) {
        QList<const api::PhoneLine*> order;
        for (const api::PhoneLine& l : lines) {
            if (l.extension == extension)
                order.append(&l);
        }
        for (const api::PhoneLine& l : lines)
            order.append(&l);
        for (const api::PhoneLine* l : order) {
            for (const api::CallerId& c : l->callerIds) {
                if (c.prefix == *serviceCode)
                    return std::pair{std::optional<api::CallerId>(c), l->id};
            }
        }
    }
    const QString didDigits = did ? api::CallerId::digits(*did) : QString();
    // Every string ends with the empty string, so a did without digits would match the first
    // caller ID it met.
    if (!didDigits.isEmpty()) {
        for (const api::PhoneLine& l : lines) {
            for (const api::CallerId& c : l.callerIds) {
                const QString digits = api::CallerId::digits(c.number);
                // One number may carry leading digits that the other lacks, so the longer need
                // only end with the shorter: 3612345 and 12345 match in either direction.
                if (digits.endsWith(didDigits) || didDigits.endsWith(digits)) {
                    if (!digits.isEmpty())
                        return std::pair{std::optional<api::CallerId>(c), l.id};
                    break;
                }
            }
        }
    }
    // Without a matching caller ID the extension still tells the line, which is returned with an
    // empty caller ID.
    for (const api::PhoneLine& l : lines) {
        if (l.extension == extension)
            return std::pair{std::optional<api::CallerId>(), l.id};
    }
    return std::nullopt;
}

} // namespace kivo::session
