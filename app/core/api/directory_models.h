#pragma once
// The colleague directory with presence, and the calls running on the user's other devices.
#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace kivo::api {

// In this order; consumers map the order to words.
enum class Presence { available, occupied, busy, dnd, ringing, offline, unknown };

// What the phone system sees ("presence"), corrected by the status the colleague set by hand.
Presence presenceOf(const QJsonObject& entry);

struct Colleague {
    QString extension;
    QString username;
    QString displayName;
    Presence presence = Presence::unknown;
    qint64 avatarVersion = 0;
    // Above 0: seconds since the epoch; below 0: "seen recently"; 0: unknown.
    qint64 lastSeenAt = 0;

    static Colleague fromJson(const QJsonObject& o);
};

struct LiveCall {
    QString id;
    QString number;
    QString name;
    QDateTime startedAt; // receive time less the seconds the server reports
    bool app = false;    // true: this app on another device; false: the desk phone

    // `receivedAt` is one instant for the whole list, so the start does not depend on the
    // server's clock.
    static LiveCall fromJson(const QJsonObject& o, const QDateTime& receivedAt);
};

} // namespace kivo::api
