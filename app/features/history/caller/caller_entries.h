#pragma once
// What one entry of the caller page shows, as a map for QML: a call with its status, times,
// marks and open part, or a conference the caller took part in. Texts are translated and their
// digits localised; the view only lays them out.
#include "core/api/account_models.h"
#include "core/api/call_record.h"
#include "core/api/directory_models.h"
#include "core/api/profile.h"
#include "core/api/room.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace kivo::history {

struct EntryContext {
    std::optional<api::PhoneProfile> profile;
    std::optional<QList<api::Voicemail>> voicemail;
    QList<api::Colleague> directory;
    QDateTime now;
    QString focusId; // the call in focus, "" for none
};

// Keys: kind "call", id, focused, missed, open, dated, icon, iconSize, time, status, talk (M:SS),
// talkWords, recorded, ai, voicemailId, lineTag {label, colorIndex} or absent, ourNumber,
// callId (shortened), record (the call as the recording player takes it).
QVariantMap callEntry(const api::CallRecord& call, const EntryContext& context, bool dated, bool open);

// Keys: kind "room", id, roomId, focused, title, line ("Conference · 12 min"), recorded, ai,
// time, people [{name, number}]. `room` is none while it loads or when it failed.
QVariantMap roomEntry(const api::CallRecord& call, const std::optional<api::Room>& room, const EntryContext& context,
                      bool dated);

// What the recording player, the engine and the transcript views take of a call (see
// recordingCallOf).
QVariant entryRecord(const api::CallRecord& call);

// Who speaks on a call's recorded channels, as the transcript views take them
// ([{id, name, number, you}]): the user on one side, the caller by `name` and the call's number
// on the other. Any other channel is a speaker the transcript itself names.
QVariantList callVoices(const api::CallRecord& call, const QString& name);

// An entry's status text, translated.
QString translatedStatus(const api::CallRecord& call);

} // namespace kivo::history
