/*
 * Holds one transcript and works out each property from it anew whenever it is read, mostly
 * through the functions of transcript_rules. setTranscript is the one place that replaces it, and
 * its single signal makes all the bindings read again. Lists leave as maps so that QML can use
 * their fields by name.
 */
#include "transcript_view_model.h"

#include "recording_rules.h"
#include "transcript_rules.h"
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"

#include <QJsonObject>

namespace kivo::recents {

using namespace Qt::Literals::StringLiterals;

TranscriptViewModel::TranscriptViewModel(QObject* parent)
    : QObject(parent)
{
}

void TranscriptViewModel::setTranscript(const QVariant& value)
{
    m_value = value;
    // A value of any other type is read as a JSON map; one that is no map becomes an empty object.
    m_transcript = value.metaType() == QMetaType::fromType<api::Transcript>()
        ? value.value<api::Transcript>()
        : api::Transcript::fromJson(QJsonObject::fromVariantMap(value.toMap()));
    Q_EMIT changed();
}

int TranscriptViewModel::direction(const QString& text) const { return int(textDirectionOf(text)); }

int TranscriptViewModel::summaryDirection() const { return direction(m_transcript.summary); }

QVariantList TranscriptViewModel::actions() const
{
    QVariantList out;
    for (const api::TranscriptAction& a : m_transcript.actions) {
        // The action's time counts seconds and QML gets milliseconds: 75 becomes 75000. A missing
        // time is -1, because 0 is a real position.
        const qint64 at = a.at ? qint64(a.at->count()) * 1000 : -1;
        out.append(QVariantMap{{u"who"_s, a.who}, {u"what"_s, a.what},
            {u"direction"_s, direction(a.what.isEmpty() ? a.who : a.what)}, {u"at"_s, at},
            {u"atText"_s, a.at ? time(double(at)) : QString()}});
    }
    return out;
}

// The namespace is needed: inside the class the plain name finds this method, not the free
// function.
QString TranscriptViewModel::previewText() const { return recents::previewText(m_transcript); }

int TranscriptViewModel::previewDirection() const { return direction(previewText()); }

QString TranscriptViewModel::previewCounts() const { return recents::previewCounts(m_transcript); }

QVariantList TranscriptViewModel::lines() const
{
    QVariantList out;
    for (const api::TranscriptLine& l : m_transcript.lines)
        out.append(QVariantMap{{u"speaker"_s, l.speaker}, {u"start"_s, qint64(l.start.count())},
            {u"end"_s, qint64(l.end.count())}, {u"text"_s, l.text}});
    return out;
}

QVariantList TranscriptViewModel::marks(const QString& text, const QString& query) const
{
    QVariantList out;
    // The query is folded here, so QML passes it as typed; markRuns itself expects it folded.
    for (const MarkRun& run : markRuns(text, searchFold(query)))
        out.append(QVariantMap{{u"text"_s, run.text}, {u"match"_s, run.match}});
    return out;
}

QString TranscriptViewModel::time(double ms) const
{
    // Fractions of a millisecond are cut off before formatting.
    return l10n::localDigits(l10n::formatDuration(std::chrono::milliseconds(qint64(ms))));
}

} // namespace kivo::recents
