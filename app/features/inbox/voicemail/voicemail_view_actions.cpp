/*
 * Sends a recording's action to the voicemail or feedback endpoint and, when it succeeds,
 * invalidates the provider that lists that kind. The replies hold the container through a guarded
 * pointer and do nothing once it is gone. recordingListened() falls back on recordingAction() when
 * the server refuses the report for a new item.
 */
#include "voicemail_view_actions.h"

#include "feedback_view_data.h"
#include "features/inbox/inbox_log.h"

#include "core/data/data_providers.h"
#include "core/session/session_providers.h"

#include <QPointer>

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

namespace {

void send(const std::shared_ptr<api::KivoApi>& client, RecordingKind kind, const QString& id, const QString& action,
          api::ApiCallback<api::Done> done)
{
    if (kind == RecordingKind::voicemail)
        client->voicemailAction(id, action, std::move(done));
    else
        client->feedbackAction(id, action, std::move(done));
}

void reload(state::Container& c, RecordingKind kind)
{
    if (kind == RecordingKind::voicemail)
        c.invalidate(data::voicemailProvider);
    else
        c.invalidate(feedbackProvider);
}

// A caller that gives no alive hook is taken to be still there.
bool alive(const ActionHooks& hooks) { return !hooks.alive || hooks.alive(); }

} // namespace

void recordingAction(state::Container& c, RecordingKind kind, const QString& id, const QString& action,
                     ActionHooks hooks)
{
    const auto client = c.read(session::apiProvider);
    if (!client)
        return;
    QPointer<state::Container> container(&c);
    send(client, kind, id, action, [container, kind, hooks, action](api::ApiResult<api::Done> r) {
        if (!container)
            return;
        if (r)
            return reload(*container, kind);
        qCInfo(inboxLog) << "could not" << action << ":" << r.error().message();
        // Failures that did not come from the API are logged but not shown.
        if (r.error().isApi() && alive(hooks) && hooks.failed)
            hooks.failed(r.error().message());
    });
}

void recordingListened(state::Container& c, RecordingKind kind, const QString& id, bool isNew, ActionHooks hooks)
{
    const auto client = c.read(session::apiProvider);
    if (!client)
        return;
    QPointer<state::Container> container(&c);
    send(client, kind, id, u"listened"_s, [container, kind, id, isNew, hooks](api::ApiResult<api::Done> r) {
        if (!container)
            return;
        // A 400 on an item the caller knew as new becomes "mark_read", whose own success reloads
        // the list, hence the return before the reload below. If the card is gone or the item was
        // not new, the 400 falls through to a plain reload.
        if (!r && r.error().isApi() && r.error().status() == 400 && isNew && alive(hooks))
            return recordingAction(*container, kind, id, u"mark_read"_s, hooks);
        // An API refusal also reloads, as the list here may be out of date; a failure that never
        // got an API answer leaves it alone.
        if (r || r.error().isApi())
            reload(*container, kind);
    });
}

} // namespace kivo::inbox
