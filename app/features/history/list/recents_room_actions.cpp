// The room rows' actions of the Calls list: joining a live room, and asking the view to offer
// the people of an ended one to call again (CallAgainModel). Answers that come after the view
// has gone are dropped.
#include "recents_model.h"

#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "features/history/rooms/room_page.h"
#include "features/history/rooms/room_rows.h"

#include <QPointer>

namespace kivo::history {

void RecentsModel::roomAction(int row)
{
    const RecentsEntry* e = entry(row);
    if (!e || e->kind != RecentsEntry::room)
        return;
    const auto api = m_container->read(session::apiProvider);
    const auto sip = m_container->read(sip::sipServiceProvider);
    if (!api || !sip)
        return; // signed out
    QPointer<RecentsModel> self(this);
    const QString roomId = e->roomId;
    if (live(roomId)) {
        joinRoom(api, sip, roomId, [self](const QString& text, bool failed) {
            if (self && failed)
                Q_EMIT self->failed(text);
            else if (self)
                Q_EMIT self->toast(text, {});
        });
        return;
    }
    // An ended room's people are offered to call again, from the room as the server has it now.
    Q_EMIT callAgainAsked(roomId);
}

bool RecentsModel::live(const QString& roomId) const
{
    const auto rooms = m_container->read(data::roomsProvider);
    return rooms.settled() && roomLive(*rooms.settled(), roomId);
}

} // namespace kivo::history
