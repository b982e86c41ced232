#pragma once
// Conference rooms: their people, recordings and the participant tracks of a recording.
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <chrono>
#include <optional>

namespace kivo::api {

struct TalkSpan {
    QDateTime start;
    QDateTime end;
};

struct RoomParticipant {
    QString id;
    QString number;
    QString name;
    QString extension;
    bool you = false;
    bool host = false;
    bool muted = false;
    bool talking = false;
    std::optional<QDateTime> joinedAt;
    std::optional<QDateTime> leftAt;
    QList<TalkSpan> talk; // from milliseconds, unlike every other time of a room

    static RoomParticipant fromJson(const QJsonObject& o);
};

struct RoomTrack {
    QString participant; // key of the participant whose voice the track holds

    static RoomTrack fromJson(const QJsonObject& o);
};

struct RoomRecording {
    QString id;
    std::optional<QDateTime> startedAt;
    std::chrono::seconds duration{0};
    QList<RoomTrack> tracks;

    static RoomRecording fromJson(const QJsonObject& o);
    std::optional<RoomTrack> trackOf(const QString& participant) const;
};

struct Room {
    QString id;
    QString name;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> endedAt;
    bool recording = false;
    bool host = false;
    QSet<QString> callIds;
    bool canRecord = false;
    bool mustRecord = false;
    QList<RoomRecording> recordings;
    QList<RoomParticipant> participants;

    static Room fromJson(const QJsonObject& o);
    // Seconds since the epoch as a local time; missing, null or below 1 give none.
    static std::optional<QDateTime> time(const QJsonValue& value, QLatin1StringView key);
    QList<RoomParticipant> others() const;
};

} // namespace kivo::api
