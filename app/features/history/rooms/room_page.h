#pragma once
// The room page's words and its two exchanges with the server: joining a live room and calling
// the people of an ended one again.
#include "core/api/directory_models.h"
#include "core/api/room.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace kivo::api {
class KivoApi;
}
namespace kivo::sip {
class SipService;
}

namespace kivo::history {

// A participant as the room shows them: a colleague's directory name by extension, else the
// name the server sent, else the number, else "No caller ID".
QString participantName(const api::RoomParticipant& participant, const QList<api::Colleague>& directory);

// "Live now · <when>" while the room runs, else "Conference · <when> · <length>".
QString roomStatusLine(const api::Room& room, const QDateTime& now);
bool roomIsLive(const api::Room& room);

// A row of the people card: "Host · Joined 09:05 · Left 09:30".
QString participantSubtitle(const api::RoomParticipant& participant);

// The picked numbers in the candidates' order, whatever order they were picked in.
QStringList pickedNumbers(const QList<api::RoomParticipant>& candidates, const QSet<QString>& picked);

// Joins a live room. The engine is told to expect the room's call before the server is asked,
// so the call that the request makes ring is answered by itself. `done` gets the toast to show
// (translated) and whether the request failed: "Joining the conference…" or the failure's
// message. Signed out does nothing.
void joinRoom(const std::shared_ptr<api::KivoApi>& api, const std::shared_ptr<sip::SipService>& sip, const QString& roomId,
              std::function<void(QString text, bool failed)> done);

// Rings the picked people of an ended room again (`numbers` in the candidates' order) and
// expects the call of the room the server answers with, which may be a new room.
void callAgain(const std::shared_ptr<api::KivoApi>& api, const std::shared_ptr<sip::SipService>& sip, const QString& roomId,
               const QStringList& numbers, std::function<void(QString text, bool failed)> done);

} // namespace kivo::history
