/*
 * Keeps copies of the offer and of the move under way for QML, and derives each property from
 * them. Two listeners refresh the copies and emit changed, while a timer emits tick so that the
 * elapsed time is read again. continueHere hands the offer to ContinueCall and reports back only
 * an error text.
 */
#include "continue_call_model.h"

#include "call_screen_text.h"
#include "core/l10n/translation.h"
#include "core/state/clock.h"

namespace kivo::call_screen {

ContinueCallModel::ContinueCallModel(QObject* parent)
    : ContinueCallModel(state::Container::app(), parent)
{
}

ContinueCallModel::ContinueCallModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    // Without a container the model stays inert: no listeners and no timer, and as m_offer stays
    // empty, the getters return before they reach m_container.
    if (!m_container)
        return;
    listen(continuableCallProvider, [this](const std::optional<ContinueOffer>& o) {
        m_offer = o;
        Q_EMIT changed();
        // elapsed notifies through tick, not changed; without this a new offer would show the old
        // time until the next second.
        Q_EMIT tick();
    }, true);
    listen(continueCallProvider, [this](const std::optional<QString>& id) {
        m_moving = id;
        Q_EMIT changed();
    }, true);
    scheduleTick();
}

ContinueCallModel::~ContinueCallModel()
{
    *m_alive = false;
    // The timer's callback holds a bare this, so it must not fire after destruction.
    if (m_tick)
        m_tick->cancel();
}

void ContinueCallModel::scheduleTick()
{
    // Each timer sets the next one when it fires. The chain goes on without an offer, so a later
    // one finds it running.
    m_tick = m_container->read(state::clockProvider)->after(std::chrono::milliseconds(1000), [this] {
        if (m_offer)
            Q_EMIT tick();
        scheduleTick();
    });
}

QString ContinueCallModel::name() const
{
    if (!m_offer)
        return {};
    return m_offer->name.isEmpty() ? l10n::tr(QStringLiteral("Call in progress")) : l10n::tr(m_offer->name);
}

QString ContinueCallModel::where() const { return m_offer ? l10n::tr(continueWhere(m_offer->call.app)) : QString(); }

QString ContinueCallModel::elapsed() const
{
    if (!m_offer)
        return {};
    return elapsedText(m_offer->call.startedAt, m_container->read(state::clockProvider)->now());
}

// An empty m_moving equals no id, and a move of some other call does not count as this one's.
bool ContinueCallModel::moving() const { return m_offer && m_moving == m_offer->call.id; }

QString ContinueCallModel::buttonLabel(qreal width) const { return l10n::tr(continueButtonLabel(width)); }

void ContinueCallModel::continueHere()
{
    if (!m_offer || !m_container)
        return;
    std::weak_ptr<bool> alive = m_alive;
    m_container->notifier(continueCallProvider).start(*m_offer, [this, alive](std::optional<QString> error) {
        if (!alive.expired() && error)
            Q_EMIT failed(*error);
    });
}

} // namespace kivo::call_screen
