#include "phone_panel_model.h"

#include "core/audio/dial_history.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "core/state/clock.h"
#include "features/shell/navigation.h"
#include "line_tags.h"
#include "place_call.h"

namespace kivo::calls {

namespace {

QString phaseText(sip::CallPhase p) { return sip::phaseName(p); }

} // namespace

PhonePanelModel::PhonePanelModel(QObject* parent)
    : PhonePanelModel(state::Container::app(), parent)
{
}

PhonePanelModel::PhonePanelModel(state::Container* container, QObject* parent)
    : DialSource(parent)
    , m_container(container)
{
    if (!m_container)
        return;
    auto again = [this](const auto&) { rebuild(); };
    m_subs.push_back(m_container->listen(session::linesProvider, again));
    m_subs.push_back(m_container->listen(session::activeLineProvider, again));
    m_subs.push_back(m_container->listen(sip::sipStatusProvider, again));
    m_subs.push_back(m_container->listen(data::directoryProvider, again));
    m_subs.push_back(m_container->listen(data::historyProvider, again));
    m_subs.push_back(m_container->listen(audio::dialHistoryProvider, again));
    auto callAgain_ = [this](const auto&) { rebuildCall(); };
    m_subs.push_back(m_container->listen(sip::currentCallProvider, callAgain_));
    m_subs.push_back(m_container->listen(sip::callNoticeProvider, callAgain_));
    m_subs.push_back(m_container->listen(session::sessionProfileProvider, callAgain_));
    rebuild();
    rebuildCall();
}

void PhonePanelModel::rebuild()
{
    auto& c = *m_container;
    m_readiness = dialReadiness(c.read(session::linesProvider), c.read(session::activeLineProvider),
        c.read(sip::sipStatusProvider));
    m_dialled = c.read(audio::dialHistoryProvider);
    const auto directory = c.read(data::directoryProvider);
    m_people = directory.settled() ? directory.settled()->people : QList<api::Colleague>{};
    const auto history = c.read(data::historyProvider);
    m_calls = history.settled() ? history.settled()->calls : QList<api::CallRecord>{};
    m_candidates = dialCandidates(m_people, m_calls);
    m_scores = historyScores(m_calls, c.read(state::clockProvider)->now());
    Q_EMIT changed();
}

void PhonePanelModel::rebuildCall()
{
    auto& c = *m_container;
    const std::optional<sip::CallInfo> current = c.read(sip::currentCallProvider);
    const std::optional<QString> notice = c.read(sip::callNoticeProvider);
    m_notice = notice.value_or(QString());
    m_call.clear();
    if (current) {
        QString name = current->remoteName().value_or(QString());
        for (const api::Colleague& p : m_people) {
            if (p.extension == current->remoteNumber())
                name = p.displayName;
        }
        const session::SessionProfile profile = c.read(session::sessionProfileProvider);
        QVariant tag;
        if (const auto t = lineTagFor(profile.profile(), current->lineId(), current->ourNumber())) {
            tag = QVariantMap{{QStringLiteral("label"), t->label}, {QStringLiteral("colorIndex"), t->colorIndex},
                {QStringLiteral("number"), t->number}};
        }
        m_call = QVariantMap{{QStringLiteral("id"), current->id()},
            {QStringLiteral("name"), name.isEmpty() ? current->remoteNumber() : name},
            {QStringLiteral("number"), current->remoteNumber()}, {QStringLiteral("phase"), phaseText(current->phase())},
            {QStringLiteral("incoming"), current->direction() == sip::CallDirection::incoming},
            {QStringLiteral("ended"), current->isEnded()}, {QStringLiteral("lineTag"), tag}};
    }
    Q_EMIT callChanged();
}

QList<DialMatch> PhonePanelModel::matches(const QString& text) const
{
    if (text.isEmpty())
        return recentMatches(m_dialled, m_candidates);
    return matchDialed(text, m_candidates, 5, m_scores);
}

void PhonePanelModel::findCall(const QString& callId, std::function<void(CallLookup)> done)
{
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

std::shared_ptr<shell::DialerInput> PhonePanelModel::input()
{
    return m_container ? m_container->read(shell::dialerInputProvider) : nullptr;
}

void PhonePanelModel::hangUp()
{
    if (hasCall())
        m_container->read(sip::sipServiceProvider)->hangup(m_call.value(QStringLiteral("id")).toString());
}

void PhonePanelModel::dismiss()
{
    if (hasCall())
        m_container->read(sip::sipServiceProvider)->dismissEnded(m_call.value(QStringLiteral("id")).toString());
}

void PhonePanelModel::callAgain()
{
    const std::optional<sip::CallInfo> current = m_container ? m_container->read(sip::currentCallProvider) : std::nullopt;
    if (!current)
        return;
    m_container->read(sip::sipServiceProvider)->dismissEnded(current->id());
    placeCall(*m_container, current->remoteNumber(), std::nullopt, current->lineId());
}

} // namespace kivo::calls
