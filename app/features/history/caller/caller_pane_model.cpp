/*
 * Follows callerTargetProvider and keeps two states: m_open drops as soon as the target is
 * cleared, while m_shown outlives it until the hold timer fires. From construction to destruction
 * the model also counts in mountedCallerPanesProvider, the count by which openCaller and openRoom
 * choose the pane over a page.
 */
#include "caller_pane_model.h"

#include "features/history/call_facts.h"
#include "caller_page_model.h"
#include "features/calls/place_call.h"

namespace kivo::history {

CallerPaneModel::CallerPaneModel(QObject* parent)
    : CallerPaneModel(state::Container::app(), parent)
{
}

CallerPaneModel::CallerPaneModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    m_container->notifier(mountedCallerPanesProvider).add(1);
    listen(callerTargetProvider, [this](const std::optional<CallerTarget>& t) { follow(t); });
    // Takes up a target that was set before this pane was mounted.
    follow(m_container->read(callerTargetProvider));
}

CallerPaneModel::~CallerPaneModel()
{
    // The timer's callback captures this, so it must not fire once the model is gone.
    if (m_hold)
        m_hold->cancel();
    if (m_container)
        m_container->notifier(mountedCallerPanesProvider).add(-1);
}

void CallerPaneModel::follow(const std::optional<CallerTarget>& target)
{
    m_open = target.has_value();
    if (target) {
        // A hold still running from the last clear would otherwise wipe the new target when it
        // ends.
        if (m_hold)
            m_hold->cancel();
        m_hold.reset();
        m_shown = target;
    } else if (m_shown && !m_hold) {
        m_hold = m_container->read(state::clockProvider)->after(callerPaneHold, [this] {
            m_hold.reset();
            m_shown.reset();
            Q_EMIT changed();
        });
    }
    Q_EMIT changed();
}

QVariant CallerPaneModel::target() const
{
    return m_shown ? QVariant::fromValue(*m_shown) : QVariant();
}

void CallerPaneModel::close()
{
    if (m_container)
        m_container->notifier(callerTargetProvider).close();
}

void CallerPaneModel::call()
{
    if (!m_container || !m_shown)
        return;
    if (m_shown->call)
        callBack(*m_container, *m_shown->call);
    else
        calls::placeCall(*m_container, m_shown->number);
}

} // namespace kivo::history
