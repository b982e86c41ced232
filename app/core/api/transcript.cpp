/*
 * Turns the JSON of a transcript into plain value types and answers simple questions about them.
 * Transcript::fromJson leads: it reads the top-level fields, hands speakers and lines to the
 * fromJson of their own types, and builds actions and chapters in place, with clockTime turning
 * their written times into seconds. A line carries only the key of its speaker, which speaker()
 * resolves afterwards.
 */
#include "transcript.h"

#include "json_read.h"

#include <QJsonArray>

namespace kivo::api {

using namespace Qt::Literals::StringLiterals;

// With two parts the first is minutes, with three it is hours. Parts are not held below 60, so
// "90:00" gives 5400 seconds.
std::optional<std::chrono::seconds> clockTime(const QString& text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    qint64 total = 0;
    for (const QString& part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        if (!ok)
            return std::nullopt;
        // Each round lifts what came before by one unit: "1:02:03" runs through 1, 62 and 3723.
        total = total * 60 + n;
    }
    return std::chrono::seconds(total);
}

TranscriptSpeaker TranscriptSpeaker::fromJson(const QJsonObject& o)
{
    TranscriptSpeaker s;
    s.key = json::textForm(o.value("key"_L1), "key"_L1, {});
    s.number = json::text(o, "number"_L1, {});
    s.name = json::text(o, "name"_L1, {});
    s.extension = json::text(o, "extension"_L1, {});
    json::maybeText(o, "username"_L1);
    return s;
}

TranscriptLine TranscriptLine::fromJson(const QJsonObject& o)
{
    TranscriptLine l;
    l.speaker = json::textForm(o.value("speaker"_L1), "speaker"_L1, {});
    l.start = std::chrono::milliseconds(json::truncated(o, "startMs"_L1, 0));
    l.end = std::chrono::milliseconds(json::truncated(o, "endMs"_L1, 0));
    l.text = json::text(o, "text"_L1, {});
    return l;
}

Transcript Transcript::fromJson(const QJsonObject& o)
{
    Transcript t;
    t.mode = json::text(o, "mode"_L1, u"off"_s);
    t.status = json::text(o, "status"_L1, u"none"_s);
    t.reason = json::text(o, "reason"_L1, {});
    t.estimate = json::maybeInteger(o, "estimate"_L1);
    json::maybeTruncated(o, "toman"_L1);
    for (const QJsonObject& item : json::objects(o, "speakers"_L1, false))
        t.speakers.append(TranscriptSpeaker::fromJson(item));
    for (const QJsonObject& item : json::objects(o, "lines"_L1, false))
        t.lines.append(TranscriptLine::fromJson(item));
    t.summary = json::text(o, "summary"_L1, {});
    t.summaryStatus = json::text(o, "summaryStatus"_L1, {});
    // An action whose time can't be read is kept without one, while a chapter below is left out,
    // since its time is not optional.
    for (const QJsonObject& item : json::objectsOnly(o, "actions"_L1)) {
        t.actions.append({clockTime(json::textForm(item.value("at"_L1), "at"_L1, {})),
                          json::textForm(item.value("what"_L1), "what"_L1, {}),
                          json::textForm(item.value("who"_L1), "who"_L1, {})});
    }
    for (const QJsonObject& item : json::objectsOnly(o, "chapters"_L1)) {
        if (auto at = clockTime(json::textForm(item.value("at"_L1), "at"_L1, {})))
            t.chapters.append({*at, json::textForm(item.value("title"_L1), "title"_L1, {})});
    }
    return t;
}

// Gives a copy of the first speaker with this key, or none when no speaker has it.
std::optional<TranscriptSpeaker> Transcript::speaker(const QString& key) const
{
    for (const TranscriptSpeaker& s : speakers) {
        if (s.key == key)
            return s;
    }
    return std::nullopt;
}

// A transcript that is done still counts as pending while its summary is queued or due for a
// retry. With any other status the summary plays no part.
bool Transcript::pending() const
{
    if (status == "queued"_L1 || status == "running"_L1 || status == "retry"_L1)
        return true;
    return status == "done"_L1 && (summaryStatus == "queued"_L1 || summaryStatus == "retry"_L1);
}

} // namespace kivo::api
