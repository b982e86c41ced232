#pragma once
// What the call views show beside the call in front: the other calls (held or still dialling),
// a second call that rings now with the ways to answer it, and the conference room the call
// belongs to. Built afresh from the call list, the directory and the room list whenever one
// of them changes; every action goes to the engine or to the server through CallOps.
#include "core/api/directory_models.h"
#include "core/api/room.h"
#include "core/sip/call_info.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::call_screen {

struct OtherCall {
    QString id;
    QString name;
    QString status;               // translated
    std::function<void()> end;
    std::function<void()> swap;   // empty: not offered
    std::function<void()> merge;  // empty: not offered
};

struct WaitingAnswer {
    QString label; // English; views translate it
    QString icon;  // a name of the kit's icon set
    std::function<void()> action;
    std::optional<QColor> colour; // none: a plain round glass button
};

struct WaitingCall {
    QString id;
    QString name;     // translated
    QString number;
    QString subtitle; // translated
    QList<WaitingAnswer> answers;
};

struct RoomPerson {
    QString id;
    QString name; // translated
    QString number;
    bool muted = false;
    bool talking = false;
    bool host = false;
    bool you = false;
    // What the face is drawn from: the name, or for a person shown by number the number with
    // its own digits, so the face takes the number look in Persian too.
    QString faceName;
};

struct RoomView {
    QString id;
    QString name; // translated
    QList<RoomPerson> people;
    bool host = false;
    bool recording = false;
    bool canRecord = false;
    bool mustRecord = false;
    std::function<void(const QString& number)> add;
    std::function<void(const QString& personId, bool muted)> mute;
    std::function<void(const QString& personId)> remove;
    std::function<void(bool on)> record;
    std::function<void()> end;
};

// The operations the views' actions run: the engine's, plus merging and room requests.
struct CallOps {
    std::function<void(const QString& id)> answer;
    std::function<void(const QString& id)> hangup;
    std::function<void(const QString& answerId, const QString& endingId)> answerEnding;
    std::function<void()> swap;
    std::function<void(const sip::CallInfo& current)> merge;
    std::function<void(const QString& roomId, const QString& number)> roomAdd;
    std::function<void(const QString& roomId, const QString& personId, bool muted)> roomMute;
    std::function<void(const QString& roomId, const QString& personId)> roomRemove;
    std::function<void(const QString& roomId, bool on)> roomRecord;
    std::function<void(const QString& roomId)> roomEnd;
};

// What the builders read.
struct CallScene {
    std::optional<sip::CallInfo> current;
    QList<sip::CallInfo> others; // the other calls that have not ended, in the list's order
    QList<api::Colleague> people;
    QList<api::Room> rooms;
    // The colleague's name for a call's number, when the directory knows it.
    std::function<std::optional<QString>(const sip::CallInfo&)> callerName;
    // The label of the line or number a call came in on, when the account has several.
    std::function<std::optional<QString>(const sip::CallInfo&)> lineLabel;
};

// The colleague of the directory with that extension (the first), else none.
std::optional<QString> colleagueName(const QList<api::Colleague>& people, const QString& extension);

std::optional<WaitingCall> waitingCallOf(const CallScene& scene, const CallOps& ops);
QList<OtherCall> heldCallsOf(const CallScene& scene, const CallOps& ops);
std::optional<RoomView> roomOf(const CallScene& scene, const CallOps& ops);

// A participant's shown name (translated).
QString personName(const api::RoomParticipant& p, const QList<api::Colleague>& people);
// A room's shown name from its own name, else its people's names (translated).
QString roomName(const QString& ownName, const QStringList& peopleNames);

} // namespace kivo::call_screen
