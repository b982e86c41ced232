/*
 * Turns an api::Transcript and the host's voice maps into the plain maps and lists that QML can
 * show. The host's voices are first parsed into KnownVoice entries, lineVoice then picks a line's
 * speaker from them or from the transcript itself, and whether a voice is muted is looked up in
 * the host's list again.
 */
#include "transcript_items.h"

#include "core/recording/recording_rules.h"

#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"

namespace kivo::history {

using namespace Qt::StringLiterals;

QList<KnownVoice> knownVoices(const QVariantList& voices)
{
    QList<KnownVoice> known;
    for (const QVariant& v : voices) {
        const QVariantMap m = v.toMap();
        known.append({m.value(u"id"_s).toString(),
                      LineVoice{m.value(u"name"_s).toString(), m.value(u"number"_s).toString(), m.value(u"you"_s).toBool()}});
    }
    return known;
}

bool voiceMuted(const QVariantList& voices, const QString& key)
{
    // The first entry with this id decides, and an entry without a `heard` field counts as heard.
    for (const QVariant& v : voices) {
        const QVariantMap m = v.toMap();
        if (m.value(u"id"_s).toString() == key)
            return !m.value(u"heard"_s, true).toBool();
    }
    return false;
}

VoiceOf voiceOfFor(const QList<KnownVoice>& known)
{
    // `known` is captured by value, so the returned function may outlive the list it was made
    // from.
    return [known](const QString& key, const std::optional<api::TranscriptSpeaker>& speaker) {
        return lineVoice(known, key, speaker);
    };
}

QVariantMap lineItem(const api::Transcript& transcript, int index, const QList<KnownVoice>& known,
                     const QVariantList& voices)
{
    // `index` has to be within the transcript's lines; it is not checked here.
    const api::TranscriptLine& line = transcript.lines[index];
    const LineVoice voice = lineVoice(known, line.speaker, transcript.speaker(line.speaker));
    return {{u"index"_s, index},
            {u"name"_s, voice.you ? l10n::tr(u"You"_s) : l10n::localDigits(voice.name)},
            {u"number"_s, voice.number},
            {u"you"_s, voice.you},
            {u"speaker"_s, line.speaker},
            {u"time"_s, l10n::localDigits(l10n::formatDuration(line.start))},
            {u"start"_s, double(line.start.count())},
            {u"text"_s, line.text},
            {u"rtl"_s, recording::textDirectionOf(line.text) == Qt::RightToLeft},
            {u"muted"_s, voiceMuted(voices, line.speaker)}};
}

QVariantList actionItems(const api::Transcript& transcript)
{
    QVariantList items;
    for (const api::TranscriptAction& a : transcript.actions) {
        // The direction follows the text that leads the item: what is to be done, or who when that
        // is empty.
        const QString& lead = a.what.isEmpty() ? a.who : a.what;
        items << QVariantMap{
            {u"who"_s, a.who},
            {u"what"_s, a.what},
            {u"time"_s, a.at ? l10n::localDigits(l10n::formatDuration(*a.at)) : QString()},
            {u"at"_s, a.at ? double(std::chrono::milliseconds(*a.at).count()) : -1.0},
            {u"rtl"_s, recording::textDirectionOf(lead) == Qt::RightToLeft},
        };
    }
    return items;
}

} // namespace kivo::history
