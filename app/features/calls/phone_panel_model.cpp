/*
 * Gathers what the dial pad needs from the providers and answers from those copies. Six providers
 * share one rebuild(), which reads everything again and signals once; the current call is followed
 * apart, with its own signal. Text from the pad goes through matches() to the suggestions, while
 * lookups and calls are passed on to the history, the server or placeCall().
 */
#include "phone_panel_model.h"

#include "core/audio/dial_history.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "core/state/clock.h"
#include "core/navigation/navigation.h"
#include "place_call.h"

namespace kivo::calls {

PhonePanelModel::PhonePanelModel(QObject* parent)
    : PhonePanelModel(state::Container::app(), parent)
{
}

PhonePanelModel::PhonePanelModel(state::Container* container, QObject* parent)
    : DialSource(parent)
    , ContainerLink(container)
{
    if (!m_container)
        return;
    auto again = [this](const auto&) { rebuild(); };
    listen(session::linesProvider, again);
    listen(session::activeLineProvider, again);
    listen(sip::sipStatusProvider, again);
    listen(data::directoryProvider, again);
    listen(data::historyProvider, again);
    listen(audio::dialHistoryProvider, again);
    listen(sip::currentCallProvider, [this](const std::optional<sip::CallInfo>& call) {
        const QString id = call ? call->id() : QString();
        // The provider can report the same call again as its details change. Only a new id, or the
        // end of the call, may signal, since the view is tied to the id.
        if (id == m_callId)
            return;
        m_callId = id;
        Q_EMIT callChanged();
    }, true);
    rebuild();
}

void PhonePanelModel::rebuild()
{
    // The container is not checked here: the constructor returns before it listens or rebuilds
    // when there is none.
    auto& c = *m_container;
    m_readiness = dialReadiness(c.read(session::linesProvider), c.read(session::activeLineProvider),
        c.read(sip::sipStatusProvider));
    m_dialled = c.read(audio::dialHistoryProvider);
    const auto directory = c.read(data::directoryProvider);
    // As long as there is no settled value an empty list stands in, so the pad still works with
    // the dialled numbers.
    m_people = directory.settled() ? directory.settled()->people : QList<api::Colleague>{};
    const auto history = c.read(data::historyProvider);
    m_calls = history.settled() ? history.settled()->calls : QList<api::CallRecord>{};
    // The people and calls must be set before this, as the candidates and scores are made from
    // them.
    m_candidates = dialCandidates(m_people, m_calls);
    // The time is taken once per rebuild, so the scores do not age until the next change.
    m_scores = historyScores(m_calls, c.read(state::clockProvider)->now());
    Q_EMIT changed();
}

QList<DialMatch> PhonePanelModel::matches(const QString& text) const
{
    if (text.isEmpty())
        return recentMatches(m_dialled, m_candidates);
    return matchDialed(text, m_candidates, 5, m_scores);
}

void PhonePanelModel::findCall(const QString& callId, std::function<void(CallLookup)> done)
{
    // A hit in the loaded history answers before findCall() returns, and the server is not asked,
    // even when the record holds no number.
    if (const auto found = lookupInHistory(m_calls, callId))
        return done(*found);
    if (m_container)
        m_container->read(serverCallLookupProvider)(callId, std::move(done));
}

void PhonePanelModel::call(const QString& number)
{
    if (m_container)
        placeCall(*m_container, number);
}

std::shared_ptr<DialController> PhonePanelModel::controller()
{
    return m_container ? m_container->read(dialerNumberProvider) : nullptr;
}

std::shared_ptr<navigation::DialerInput> PhonePanelModel::input()
{
    return m_container ? m_container->read(navigation::dialerInputProvider) : nullptr;
}

} // namespace kivo::calls
