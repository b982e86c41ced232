#pragma once
// What the transcript panel and the conversation page compute from a transcript: the line being
// played, the search's matches and marks, the chapter bar's fractions, the copied text, the
// offer's price and how soon a pending transcript is asked for again.
#include "core/api/transcript.h"

#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace kivo::recents {

using std::chrono::milliseconds;

// The line being played: the last line whose window, from 150 ms before its start to 300 ms
// after its end, holds the position (so a later line wins where two overlap).
std::optional<int> currentLine(const QList<api::TranscriptLine>& lines, milliseconds position);

// The query as the search compares it: trimmed and folded to lower case one character at a
// time, so it is exactly as long as what was typed.
QString searchFold(const QString& text);

// A text cut into runs at every match of `query` (already folded), found left to right without
// overlap; the runs keep the text's own letters. The fold keeps the length, so a letter whose
// full lower case is longer (the dotted capital I) can never shift or overrun a mark.
struct MarkRun {
    QString text;
    bool match = false;
};
QList<MarkRun> markRuns(const QString& text, const QString& query);

// The indices of the lines whose text holds the query; every line for an empty query.
QList<int> matchingLines(const QList<api::TranscriptLine>& lines, const QString& query);

// The chapter ticks: the fractions of the chapters past the first hundredth of the recording.
QList<double> chapterTicks(const QList<api::TranscriptChapter>& chapters, milliseconds total);
// The chapter being played: the last one that starts at or before the position.
std::optional<int> currentChapter(const QList<api::TranscriptChapter>& chapters, milliseconds position);

// 1234567 → "1,234,567".
QString formatMoney(qint64 amount);

// How soon a transcript is fetched again: every 6 s while the server works on it (or on its
// summary), every 120 s while it waits for credit, never otherwise.
std::optional<milliseconds> transcriptPollInterval(const api::Transcript& transcript);

// Who said a line, as the host names its speakers.
struct LineVoice {
    QString name;
    QString number;
    bool you = false;
};
using VoiceOf = std::function<LineVoice(const QString& key, const std::optional<api::TranscriptSpeaker>& speaker)>;

// Every line as "<who> (<m:ss>): <text>", one per line of text.
QString transcriptCopyText(const api::Transcript& transcript, const VoiceOf& voiceOf);
// The conversation page's copy: the summary and its action items first, when there is one.
QString conversationCopyText(const api::Transcript& transcript, const VoiceOf& voiceOf);

// The preview card's text: the summary, else the first line's text.
QString previewText(const api::Transcript& transcript);
// The preview card's counts, joined with " · ": the action items and the chapters when there
// are any, and always the lines; the words translated each by itself, the numbers localised.
QString previewCounts(const api::Transcript& transcript);

// The conversation page's search counter stepped by ±1 through `count` matches, wrapping.
int steppedMatch(int counter, int step, int count);

} // namespace kivo::recents
