/*
 * Computes what the transcript views show from the values passed in, keeping no state between
 * calls. The search rests on one fold: searchFold prepares the query, and markRuns and
 * matchingLines fold the text the same way, so both expect a query that has been through
 * searchFold. The two copied texts share speakerLines and differ in the summary and action items
 * put before it.
 */
#include "transcript_rules.h"

#include "core/l10n/formatters.h"
#include "recording_rules.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"

#include <algorithm>

namespace kivo::recents {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

std::optional<int> currentLine(const QList<api::TranscriptLine>& lines, milliseconds position)
{
    std::optional<int> current;
    for (int i = 0; i < lines.size(); ++i) {
        // Windows of neighbouring lines overlap: with lines at 0–1000 ms and 1100–2000 ms,
        // position 1000 lies in both (up to 1300, and from 950), and the second is returned. In a
        // longer gap no window holds the position and the result is empty.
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
        // Half of a surrogate pair has no case of its own, so letters outside the basic plane stay
        // as they are and match in their exact case.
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
    // An empty query is found at every position without moving `from` on, so the loop below would
    // not end.
    if (query.isEmpty())
        return {{text, false}};
    // Matches are found in the folded copy but cut from `text`, which works because both have the
    // same length.
    const QString folded = foldUnits(text);
    QList<MarkRun> runs;
    qsizetype from = 0;
    for (qsizetype at = folded.indexOf(query); at >= 0; at = folded.indexOf(query, from)) {
        if (at > from)
            runs.append({text.mid(from, at - from), false});
        runs.append({text.mid(at, query.size()), true});
        // Going on after the match keeps matches apart: "aa" is found once in "aaa". "Anna an"
        // with "an" gives "An" (match), "na ", "an" (match) and an empty last run.
        from = at + query.size();
    }
    // The rest is added even when empty, so the runs joined together are always the whole text.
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
        const double f = fractionOf(c.at, total);
        // A chapter at the very start gets no tick, so the ticks may be fewer than the chapters
        // and can't be indexed like them.
        if (f > 0.01)
            ticks.append(f);
    }
    return ticks;
}

std::optional<int> currentChapter(const QList<api::TranscriptChapter>& chapters, milliseconds position)
{
    std::optional<int> current;
    for (int i = 0; i < chapters.size(); ++i) {
        // The last chapter in list order wins, which is the latest one as long as the list is
        // sorted by start. Before the first chapter the result is empty.
        if (chapters[i].at <= position)
            current = i;
    }
    return current;
}

QString formatMoney(qint64 amount)
{
    const bool negative = amount < 0;
    QString digits = QString::number(negative ? -amount : amount);
    // Commas go in from the right, so the places still to come don't shift: 1234567 becomes
    // "1234,567", then "1,234,567". Three digits start at 0 and get none. The sign is added
    // afterwards so that it doesn't count as a digit.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return negative ? u"-"_s + digits : digits;
}

std::optional<milliseconds> transcriptPollInterval(const api::Transcript& transcript)
{
    // Tested before pending(), so the slower pace wins should both hold.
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
        text += (voice.you ? l10n::tr(u"You"_s) : voice.name) + u" ("_s + l10n::formatDuration(line.start)
            + u"): "_s + line.text + u'\n';
    }
    return text;
}

QString withoutTrailingSpace(QString text)
{
    qsizetype end = text.size();
    // Only the end is cut: the line break after the last line goes, while space at the start of
    // the text stays.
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
    // The action items are copied only along with a summary; without one the copy is the spoken
    // lines alone.
    if (!transcript.summary.isEmpty()) {
        text += transcript.summary + u'\n';
        for (const api::TranscriptAction& action : transcript.actions)
            text += u"• "_s + (action.who.isEmpty() ? QString() : action.who + u": "_s) + action.what + u'\n';
        text += u'\n';
    }
    return withoutTrailingSpace(text + speakerLines(transcript, voiceOf));
}

int steppedMatch(int counter, int step, int count)
{
    // Without matches the counter stays as it is, and the division by zero below is avoided.
    if (count <= 0)
        return counter;
    // The remainder of a negative number is negative in C++, hence the added count: from 0 by -1
    // through 5 matches gives -1, then 4, the last match.
    return ((counter + step) % count + count) % count;
}

QString previewText(const api::Transcript& transcript)
{
    // With neither summary nor lines this returns the empty summary, so first() is not called on
    // an empty list.
    if (!transcript.summary.isEmpty() || transcript.lines.isEmpty())
        return transcript.summary;
    return transcript.lines.first().text;
}

QString previewCounts(const api::Transcript& transcript)
{
    const auto count = [](qsizetype n, const char* one, const char* many) {
        return l10n::localDigits(QString::number(n)) + u' ' + l10n::tr(QString::fromLatin1(n == 1 ? one : many));
    };
    QStringList parts;
    if (!transcript.actions.isEmpty())
        parts << count(transcript.actions.size(), "action item", "action items");
    if (!transcript.chapters.isEmpty())
        parts << count(transcript.chapters.size(), "chapter", "chapters");
    parts << count(transcript.lines.size(), "line", "lines");
    return parts.join(QStringLiteral(" · "));
}

} // namespace kivo::recents
