/*
 * The rules behind the transcript views, as functions without state of their own: which line or
 * chapter is current, how a search folds and splits text, how often to poll, what the state row
 * says and what is copied. Search works in two steps that have to agree: the query goes through
 * searchFold once, and markRuns and matchingLines then compare it with text they fold themselves.
 * Positions are milliseconds from the start of the recording.
 */
#include "transcript_rules.h"

#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/recording/recording_rules.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"

#include <algorithm>

namespace kivo::history {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

std::optional<int> currentLine(const QList<api::TranscriptLine>& lines, milliseconds position)
{
    std::optional<int> current;
    for (int i = 0; i < lines.size(); ++i) {
        // A line counts from 150 ms before its start to 300 ms after its end, which bridges short
        // pauses. Where two overlap the later in the list wins: with lines at 1000-2000 and
        // 2100-3000, position 1960 is in both and gives the second.
        if (lines[i].start - 150ms <= position && position <= lines[i].end + 300ms)
            current = i;
    }
    return current;
}

namespace {

// Lower case one UTF-16 unit at a time: QString::toLower may lengthen a text (full case
// mapping), this never does. A letter whose only lower case is longer (the dotted capital I)
// takes the first letter of it.
QString foldUnits(QString text)
{
    for (QChar& c : text) {
        // Half of a surrogate pair has no lower case of its own, so both halves stay as they are.
        if (c.isSurrogate())
            continue;
        QChar lower = c.toLower();
        if (lower == c && c.isUpper()) {
            const QString full = QString(c).toLower();
            if (!full.isEmpty() && !full[0].isSurrogate())
                lower = full[0];
        }
        c = lower;
    }
    return text;
}

} // namespace

QString searchFold(const QString& text)
{
    return foldUnits(text.trimmed());
}

QList<MarkRun> markRuns(const QString& text, const QString& query)
{
    if (query.isEmpty())
        return {{text, false}};
    // Folded without trimming: positions found in `folded` are used to cut `text`, and dropping
    // leading spaces would shift them all.
    const QString folded = foldUnits(text);
    QList<MarkRun> runs;
    qsizetype from = 0;
    // Matches do not overlap, as each search starts behind the last match. "Banana" with "an"
    // gives "B", "an", "an" and "a", the middle two marked.
    for (qsizetype at = folded.indexOf(query); at >= 0; at = folded.indexOf(query, from)) {
        if (at > from)
            runs.append({text.mid(from, at - from), false});
        runs.append({text.mid(at, query.size()), true});
        from = at + query.size();
    }
    // Added even when empty, after a match at the very end; the runs joined give `text` back
    // exactly.
    runs.append({text.mid(from), false});
    return runs;
}

QList<int> matchingLines(const QList<api::TranscriptLine>& lines, const QString& query)
{
    QList<int> matches;
    for (int i = 0; i < lines.size(); ++i) {
        if (query.isEmpty() || searchFold(lines[i].text).contains(query))
            matches.append(i);
    }
    return matches;
}

QList<double> chapterTicks(const QList<api::TranscriptChapter>& chapters, milliseconds total)
{
    QList<double> ticks;
    for (const api::TranscriptChapter& c : chapters) {
        const double f = recording::fractionOf(c.at, total);
        // A chapter at or near the start gets no tick, so the ticks can be fewer than the chapters
        // and their indexes need not agree.
        if (f > 0.01)
            ticks.append(f);
    }
    return ticks;
}

std::optional<int> currentChapter(const QList<api::TranscriptChapter>& chapters, milliseconds position)
{
    std::optional<int> current;
    for (int i = 0; i < chapters.size(); ++i) {
        // Relies on the chapters being in order of time, since the last one that has begun wins.
        // Before the first there is none.
        if (chapters[i].at <= position)
            current = i;
    }
    return current;
}

QString formatMoney(qint64 amount)
{
    const bool negative = amount < 0;
    // The sign is set aside while grouping, or -123 would become "-,123".
    QString digits = QString::number(negative ? -amount : amount);
    // Goes from the right so that inserted commas do not move the places still to come: 1234567
    // becomes "1234,567", then "1,234,567".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return negative ? u"-"_s + digits : digits;
}

std::optional<milliseconds> transcriptPollInterval(const api::Transcript& transcript)
{
    // Tested before pending(), so that waiting for credit gets the slow interval whatever
    // pending() says of it.
    if (transcript.status == u"waiting_credit"_s)
        return 120s;
    if (transcript.pending())
        return 6s;
    return std::nullopt;
}

namespace {

QString speakerLines(const api::Transcript& transcript, const VoiceOf& voiceOf)
{
    QString text;
    for (const api::TranscriptLine& line : transcript.lines) {
        const LineVoice voice = voiceOf(line.speaker, transcript.speaker(line.speaker));
        // One line reads like "Agent (1:05): Hello". Unlike lineItem, it does not pass the time or
        // name through localDigits.
        text += (voice.you ? l10n::tr(u"You"_s) : voice.name) + u" ("_s + l10n::formatDuration(line.start)
            + u"): "_s + line.text + u'\n';
    }
    return text;
}

QString withoutTrailingSpace(QString text)
{
    // Takes off the line break that ends the last line, and the blank line after a summary when no
    // lines follow.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    text.truncate(end);
    return text;
}

} // namespace

QString transcriptCopyText(const api::Transcript& transcript, const VoiceOf& voiceOf)
{
    return withoutTrailingSpace(speakerLines(transcript, voiceOf));
}

QString conversationCopyText(const api::Transcript& transcript, const VoiceOf& voiceOf)
{
    QString text;
    // Action items are copied only along with a summary; a blank line then parts them from the
    // spoken lines.
    if (!transcript.summary.isEmpty()) {
        text += transcript.summary + u'\n';
        for (const api::TranscriptAction& action : transcript.actions)
            text += u"• "_s + (action.who.isEmpty() ? QString() : action.who + u": "_s) + action.what + u'\n';
        text += u'\n';
    }
    return withoutTrailingSpace(text + speakerLines(transcript, voiceOf));
}

LineVoice lineVoice(const QList<KnownVoice>& known, const QString& key, const std::optional<api::TranscriptSpeaker>& speaker)
{
    // The host's name for a voice goes before the transcript's own, and the first entry with the
    // id wins.
    for (const KnownVoice& k : known) {
        if (k.id == key)
            return k.voice;
    }
    LineVoice voice;
    voice.number = speaker ? speaker->number : QString();
    // A speaker without a name is called by the number, so "102" fills both fields; a key the
    // transcript does not know stands for itself.
    if (speaker && !speaker->name.isEmpty())
        voice.name = speaker->name;
    else if (speaker)
        voice.name = speaker->number;
    else
        voice.name = key;
    return voice;
}

std::optional<TranscriptState> transcriptState(const api::Transcript& t)
{
    // Comes first, so that no later branch offers a transcription where none can be had.
    if (!t.available() && !t.done())
        return TranscriptState{true};
    const QString& s = t.status;
    if (s == u"none"_s)
        return TranscriptState{false, u"quote"_s, u"Transcript"_s, transcriptOffer(t.estimate), u"Transcribe"_s};
    if (s == u"queued"_s || s == u"running"_s || s == u"retry"_s) {
        const QString text = s == u"retry"_s
            ? u"Trying again in a moment."_s
            : u"Each voice is written down on its own; this takes about as long as the call."_s;
        return TranscriptState{false, u"waveform"_s, u"Transcribing…"_s, l10n::tr(text), {}, true};
    }
    if (s == u"waiting_credit"_s)
        return TranscriptState{false, u"credit"_s, u"Waiting for Kivo AI credit"_s,
                               l10n::tr(u"It starts as soon as the wallet is topped up. Ask your administrator."_s)};
    if (s == u"failed"_s)
        return TranscriptState{false, u"exclamation"_s, u"Couldn't transcribe this"_s, t.reason, u"Try again"_s};
    // Tested after the statuses above: while work is queued or has failed, an empty list does not
    // mean silence.
    if (t.lines.isEmpty())
        return TranscriptState{false, u"quote"_s, u"Nothing was said"_s, l10n::tr(u"No speech was found in this recording."_s)};
    return std::nullopt;
}

QString transcriptOffer(const std::optional<qint64>& estimate)
{
    if (!estimate)
        return l10n::tr(u"Every word, who said it and when."_s);
    // The commas go in before the digits are localised: 12500 becomes "12,500" first.
    return l10n::tr(u"About"_s) + u" "_s + l10n::localDigits(formatMoney(*estimate)) + u" "_s
        + l10n::tr(u"toman, from the Kivo AI wallet"_s);
}

QString transcriptCounts(const api::Transcript& t)
{
    const auto counted = [](qsizetype n, const QString& one, const QString& many) {
        return l10n::localDigits(QString::number(n)) + u" "_s + l10n::tr(n == 1 ? one : many);
    };
    QStringList parts;
    if (!t.actions.isEmpty())
        parts << counted(t.actions.size(), u"action item"_s, u"action items"_s);
    // One chapter reads as the section's own word.
    if (!t.chapters.isEmpty())
        parts << counted(t.chapters.size(), u"chapter"_s, u"chapters"_s);
    // Lines are counted even at 0, so the text is never empty; the other two parts appear only
    // when there are some.
    parts << counted(t.lines.size(), u"line"_s, u"lines"_s);
    return parts.join(l10n::partsSeparator);
}

bool followsLine(std::optional<int> current, int followed, bool playing, const QString& query,
                 const QDateTime& lastManualScroll, const QDateTime& now)
{
    // An invalid time means no scroll by hand yet. Otherwise following resumes only after more
    // than 5 seconds; at exactly 5000 ms it still waits.
    return current && *current != followed && playing && query.isEmpty()
        && (!lastManualScroll.isValid() || lastManualScroll.msecsTo(now) > 5000);
}

int steppedMatch(int counter, int step, int count)
{
    // Without matches there is nothing to step through, and the remainder below would divide by
    // zero.
    if (count <= 0)
        return counter;
    // The remainder of a negative number is negative in C++, so `count` is added before the second
    // one: from 0 one step back among 5 gives -1, then 4.
    return ((counter + step) % count + count) % count;
}

QString previewText(const api::Transcript& transcript)
{
    // With neither summary nor lines this returns the empty summary, which also keeps first() from
    // being called on an empty list.
    if (!transcript.summary.isEmpty() || transcript.lines.isEmpty())
        return transcript.summary;
    return transcript.lines.first().text;
}

} // namespace kivo::history
