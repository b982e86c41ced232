/*
 * Routes a caller or a room to the pane or to a page by the number of mounted panes at the time of
 * the request. The pane's target lives in callerTargetProvider until closed or replaced; a page
 * request goes through callerPagesProvider, where a rising serial keeps two requests for the same
 * caller distinct.
 */
#include "caller_target.h"

#include "history_log.h"

namespace kivo::history {

namespace {
QString partOf(const std::optional<QString>& part)
{
    return part.value_or(QStringLiteral("null"));
}
} // namespace

QString CallerTarget::identity() const
{
    // Number 100 with call id 7 and no room gives "pane/null/100/7", so another focused call
    // changes the identity even for the same number.
    return QStringLiteral("pane/") + partOf(roomId) + u'/' + number + u'/' + partOf(callId);
}

const state::NotifierProvider<CallerPaneController> callerTargetProvider("callerTarget");
const state::NotifierProvider<MountedCallerPanes> mountedCallerPanesProvider("mountedCallerPanes");
const state::NotifierProvider<CallerPages> callerPagesProvider("callerPages");

void openCaller(state::Container& container, const QString& number, const QString& name, bool named,
    const std::optional<api::CallRecord>& call)
{
    CallerTarget target{std::nullopt, number, name, named, call, call ? std::optional(call->id) : std::nullopt};
    if (container.read(mountedCallerPanesProvider) > 0) {
        // Logged before the move below, after which target no longer holds its content.
        qCDebug(historyLog) << "caller in the pane" << target.identity();
        container.notifier(callerTargetProvider).show(std::move(target));
    } else {
        qCDebug(historyLog) << "caller as a page" << target.identity();
        container.notifier(callerPagesProvider).request(std::move(target));
    }
}

void openRoom(state::Container& container, const QString& roomId, const QString& callId, const QString& title)
{
    // A room has no number and no call record, so its identity looks like "pane/r1//c7".
    CallerTarget target{roomId, QString(), title, true, std::nullopt, callId};
    if (container.read(mountedCallerPanesProvider) > 0) {
        qCDebug(historyLog) << "room in the pane" << target.identity();
        container.notifier(callerTargetProvider).show(std::move(target));
    } else {
        qCDebug(historyLog) << "room as a page" << target.identity();
        container.notifier(callerPagesProvider).request(std::move(target));
    }
}

void showCallDetails(state::Container& container, const api::CallRecord& call, const QString& name, bool named)
{
    openCaller(container, call.number, name, named, call);
}

} // namespace kivo::history
