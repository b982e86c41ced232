#include "caller_entries.h"

#include "core/recording/recording_call.h"
#include "core/recording/recording_rules.h"
#include "features/history/call_facts.h"
#include "caller_page_rules.h"
#include "features/history/rooms/room_page.h"
#include "features/history/rooms/room_rules.h"
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"

#include <QVariantList>

namespace kivo::history {

using namespace Qt::StringLiterals;

namespace {

QString timeOf(const api::CallRecord& call, const EntryContext& context, bool dated)
{
    const QString text = dated ? l10n::tr(l10n::formatWhen(call.startedAt, context.now)) : l10n::formatClock(call.startedAt);
    return l10n::localDigits(text);
}

// The tags' numbers, lengths and IDs keep their order inside Persian text.
QString isolated(const QString& text)
{
    return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069);
}

} // namespace

QVariant entryRecord(const api::CallRecord& call)
{
    // The whole record, as the Calls list hands it: the sheet names our number and line from
    // it, the sides and voices come from its direction, the conversation's time from its start.
    return recording::recordingCallValue(call);
}

QVariantList callVoices(const api::CallRecord& call, const QString& name)
{
    // Each side of a call is recorded on its own channel: "in" is the side that placed the call,
    // "out" the side that took it. An internal call counts as one the user placed.
    const bool outgoing = call.direction != api::CallRecordDirection::inbound;
    const QVariantMap you{{u"id"_s, outgoing ? u"in"_s : u"out"_s}, {u"name"_s, u"You"_s}, {u"number"_s, QString()},
        {u"you"_s, true}};
    const QVariantMap caller{{u"id"_s, outgoing ? u"out"_s : u"in"_s}, {u"name"_s, name}, {u"number"_s, call.number},
        {u"you"_s, false}};
    return {you, caller};
}

QString translatedStatus(const api::CallRecord& call)
{
    // "Answered by <name>" is translated by its pattern, the name kept.
    return l10n::tr(callStatusText(call));
}

QVariantMap callEntry(const api::CallRecord& call, const EntryContext& context, bool dated, bool open)
{
    const std::optional<milliseconds> talk = talkTime(call);
    const std::optional<api::Voicemail> voicemail = voicemailOfCall(call, context.voicemail);
    QVariantMap m{{u"kind"_s, u"call"_s}, {u"id"_s, call.id}, {u"focused"_s, !context.focusId.isEmpty() && call.id == context.focusId},
        {u"missed"_s, call.isMissed()}, {u"open"_s, open}, {u"dated"_s, dated},
        {u"icon"_s, directionIconName(directionIcon(call))}, {u"iconSize"_s, directionIconSize(call)},
        {u"time"_s, timeOf(call, context, dated)}, {u"status"_s, l10n::localDigits(translatedStatus(call))},
        {u"talk"_s, talk ? l10n::localDigits(l10n::formatDuration(*talk)) : QString()},
        {u"talkWords"_s, talk ? l10n::localDigits(l10n::formatDurationWords(*talk)) : QString()},
        {u"recorded"_s, recording::hasPlayableRecording(call)}, {u"ai"_s, call.ai},
        {u"voicemailId"_s, voicemail ? voicemail->id : QString()},
        {u"ourNumber"_s, isolated(l10n::localDigits(ourOrAlias(context.profile, call).value_or(QString())))},
        {u"callId"_s, isolated(shortCallId(call.id))}, {u"record"_s, entryRecord(call)}};
    if (const std::optional<calls::LineTag> tag = lineTag(context.profile, call))
        m.insert(u"lineTag"_s, QVariantMap{{u"label"_s, l10n::localDigits(tag->label)}, {u"colorIndex"_s, tag->colorIndex},
                                   {u"number"_s, tag->number}});
    return m;
}

QVariantMap roomEntry(const api::CallRecord& call, const std::optional<api::Room>& room, const EntryContext& context,
                      bool dated)
{
    QStringList names;
    QVariantList people;
    std::chrono::seconds length = call.duration;
    if (room) {
        for (const api::RoomParticipant& p : room->others()) {
            const QString name = participantName(p, context.directory);
            names << name;
            people << QVariantMap{{u"name"_s, name}, {u"number"_s, p.number}};
        }
        if (room->startedAt && room->endedAt)
            length = std::chrono::seconds(room->startedAt->secsTo(*room->endedAt));
    }
    QStringList line{l10n::tr(u"Conference"_s)};
    if (length.count() > 0)
        line << l10n::formatDurationWords(length);
    const bool recorded = (room && !room->recordings.isEmpty()) || !call.ai.isEmpty();
    return {{u"kind"_s, u"room"_s}, {u"id"_s, call.id}, {u"roomId"_s, call.roomId.value_or(QString())},
        {u"focused"_s, !context.focusId.isEmpty() && call.id == context.focusId},
        {u"title"_s, names.isEmpty() ? l10n::tr(u"Conference"_s) : roomTitle(names)},
        {u"line"_s, l10n::localDigits(line.join(l10n::partsSeparator))}, {u"recorded"_s, recorded}, {u"ai"_s, call.ai},
        {u"time"_s, timeOf(call, context, dated)}, {u"people"_s, people}};
}

} // namespace kivo::history
