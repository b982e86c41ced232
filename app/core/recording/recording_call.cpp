/*
 * Turns what QML hands over into an api::CallRecord and derives display texts from a record. A
 * variant that already holds a record passes through unchanged; a map is read field by field,
 * absent keys falling back to defaults.
 */
#include "recording_call.h"

#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"

#include <QVariantMap>

namespace kivo::recording {

// The default is an empty function, which throws when called, so test it before use.
const state::Provider<OurLine> recordingOurLineProvider("recordingOurLine", [](state::Ref&) { return OurLine(); });

using namespace Qt::Literals::StringLiterals;

QVariant recordingCallValue(const api::CallRecord& call) { return QVariant::fromValue(call); }

namespace {

std::optional<QString> textOf(const QVariantMap& m, const QString& key)
{
    // An absent key and an empty text both give nullopt, which lets a later value_or supply its
    // fallback.
    const QString v = m.value(key).toString();
    return v.isEmpty() ? std::nullopt : std::optional(v);
}

api::CallRecordDirection directionOf(const QString& name)
{
    if (name == "inbound"_L1)
        return api::CallRecordDirection::inbound;
    if (name == "outbound"_L1)
        return api::CallRecordDirection::outbound;
    // A missing or unknown name counts as internal too.
    return api::CallRecordDirection::internal;
}

} // namespace

api::CallRecord recordingCallOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<api::CallRecord>())
        return value.value<api::CallRecord>();
    const QVariantMap m = value.toMap();
    api::CallRecord c;
    if (m.isEmpty())
        return c;
    c.id = m.value(u"id"_s).toString();
    c.number = m.value(u"number"_s).toString();
    c.duration = std::chrono::seconds(m.value(u"duration"_s).toLongLong());
    c.recordings = m.value(u"recordings"_s).toStringList();
    c.direction = directionOf(m.value(u"direction"_s).toString());
    // Without this check a missing start would read as 0 ms, the first moment of 1970.
    if (m.contains(u"startedAt"_s))
        c.startedAt = QDateTime::fromMSecsSinceEpoch(m.value(u"startedAt"_s).toLongLong());
    c.audioPath = textOf(m, u"audioPath"_s);
    c.kindLabel = textOf(m, u"kindLabel"_s);
    c.sourceLabel = textOf(m, u"sourceLabel"_s);
    c.ourNumber = textOf(m, u"ourNumber"_s);
    return c;
}

QString recordingDetails(const api::CallRecord& call, const QDateTime& now)
{
    return l10n::tr(call.kindLabel.value_or(u"Recording"_s)) + u" · "_s + l10n::formatWhen(call.startedAt, now) + u" · "_s
        + l10n::formatDurationWords(std::chrono::duration_cast<std::chrono::milliseconds>(call.duration));
}

// There is no default case, so a compiler that checks switches can point out a direction added
// later.
std::pair<QString, QString> sideNames(api::CallRecordDirection direction)
{
    switch (direction) {
    case api::CallRecordDirection::inbound:
        return {u"Them"_s, u"You"_s};
    case api::CallRecordDirection::outbound:
        return {u"You"_s, u"Them"_s};
    case api::CallRecordDirection::internal:
        break;
    }
    return {u"Caller"_s, u"Answered"_s};
}

} // namespace kivo::recording
