/*
 * Gives caller requests a numbered page: the listener stores the request's target in m_pages under
 * its serial and announces it with pageRequested, and call, target, roomId and forget take that
 * serial as their page. An entry lives until forget removes it, so forget must follow when a page
 * goes; entries left behind would keep a section change emitting leave.
 */
#include "caller_pages_model.h"

#include "features/history/call_facts.h"
#include "features/history/history_log.h"
#include "core/navigation/navigation.h"
#include "features/calls/place_call.h"

namespace kivo::history {

CallerPagesModel::CallerPagesModel(QObject* parent)
    : CallerPagesModel(state::Container::app(), parent)
{
}

CallerPagesModel::CallerPagesModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    listen(callerPagesProvider, [this](const CallerPageRequest& request) {
        // A request without a target, such as the provider's first state with serial 0, opens no
        // page.
        if (!request.target)
            return;
        // Stored before the signal, so a directly connected slot can already ask for this page's
        // target.
        m_pages.insert(request.serial, *request.target);
        Q_EMIT pageRequested(request.serial, request.target->name, request.target->number, request.target->named);
    });
    // Another section (a menu key, the bottom bar, a digit typed) takes the user away from the
    // caller; the page would otherwise cover the section they asked for.
    listen(navigation::sectionProvider, [this](const navigation::AppSection&) {
        if (m_pages.isEmpty())
            return;
        qCDebug(historyLog) << "caller pages leave";
        Q_EMIT leave();
    });
}

CallerPagesModel::~CallerPagesModel() = default;

void CallerPagesModel::call(int page)
{
    const auto it = m_pages.constFind(page);
    if (!m_container || it == m_pages.constEnd())
        return;
    if (it->call)
        callBack(*m_container, *it->call);
    else
        calls::placeCall(*m_container, it->number);
}

void CallerPagesModel::forget(int page)
{
    m_pages.remove(page);
}

QVariant CallerPagesModel::target(int page) const
{
    const auto it = m_pages.constFind(page);
    return it == m_pages.constEnd() ? QVariant() : QVariant::fromValue(*it);
}

QString CallerPagesModel::roomId(int page) const
{
    const auto it = m_pages.constFind(page);
    return it == m_pages.constEnd() || !it->roomId ? QString() : *it->roomId;
}

} // namespace kivo::history
