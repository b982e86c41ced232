#pragma once
// One call of the history, read from the phone system's point of view and turned into the
// signed-in user's view of it (direction, other party, who answered).
#include <QDateTime>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace kivo::api {

enum class CallRecordDirection { inbound, outbound, internal };

struct CallRecord {
    QString id;
    QDateTime startedAt;
    std::chrono::seconds duration{0};
    CallRecordDirection direction = CallRecordDirection::internal;
    QString number; // the other party, without a service code in front; "Unknown" when none
    std::optional<QString> serviceCode;
    bool answered = false;
    // Set only when a colleague answered a call that rang the user (possibly empty text).
    std::optional<QString> answeredByName;
    std::optional<QString> myExtension;
    std::optional<QString> originName;
    bool active = false;
    QString outcome; // upper case
    QStringList recordings;
    QString ai;
    std::optional<QString> roomId;
    std::optional<QString> ourNumber;
    std::optional<QString> inboundDid;
    // Set only by records built by hand to play a recording that is not a history call.
    std::optional<QString> audioPath;
    std::optional<QString> kindLabel;
    std::optional<QString> sourceLabel;

    static CallRecord fromJson(const QJsonObject& o, const QSet<QString>& ownExtensions);

    // Why an unanswered outgoing or internal call did not connect: "busy", "noAnswer",
    // "cancelled" or "failed"; none otherwise.
    std::optional<QString> notConnected() const;
    bool isMissed() const
    {
        return direction == CallRecordDirection::inbound && !answered && !active && !answeredByName;
    }
};

} // namespace kivo::api
