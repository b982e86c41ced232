#pragma once
// What the transcript panel and the conversation page compute from a transcript: the line being
// played, the search's matches and marks, the chapter bar's fractions, the copied text, the
// offer's price and how soon a pending transcript is asked for again.
#include "core/api/transcript.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace kivo::history {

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

// A line's speaker among the voices a host knows (by participant id); else the transcript's
// speaker by name, else by number, else the bare key. Only a known voice can be the user.
struct KnownVoice {
    QString id;
    LineVoice voice;
};
LineVoice lineVoice(const QList<KnownVoice>& known, const QString& key, const std::optional<api::TranscriptSpeaker>& speaker);

// What the transcript panel shows for a transcript that is not finished, as one state row
// (texts in English, translated where shown); none when it shows the transcript itself, and
// a hidden row (`hidden`) when transcripts are off and there is none.
struct TranscriptState {
    bool hidden = false;
    QString icon;   // quote, waveform, credit, exclamation
    QString title;
    QString text;   // already translated when it is the server's reason or the price
    QString action; // "Transcribe", "Try again" or empty
    bool spinner = false;
};
std::optional<TranscriptState> transcriptState(const api::Transcript& transcript);
// "About 1,234,567 toman, from the Kivo AI wallet" with localised digits, each part
// translated; without an estimate the offer's own line.
QString transcriptOffer(const std::optional<qint64>& estimate);

// The preview card's count line: "2 action items · 3 chapters · 14 lines", each word
// translated, digits localised.
QString transcriptCounts(const api::Transcript& transcript);

// Every line as "<who> (<m:ss>): <text>", one per line of text.
QString transcriptCopyText(const api::Transcript& transcript, const VoiceOf& voiceOf);
// The conversation page's copy: the summary and its action items first, when there is one.
QString conversationCopyText(const api::Transcript& transcript, const VoiceOf& voiceOf);

// Whether the conversation page scrolls to the line being played: a line other than the one
// last followed, while playing, with no query typed, more than 5 s after the user last
// scrolled by hand.
bool followsLine(std::optional<int> current, int followed, bool playing, const QString& query,
                 const QDateTime& lastManualScroll, const QDateTime& now);
// The preview card's text: the summary, else the first line's text.
QString previewText(const api::Transcript& transcript);

// The conversation page's search counter stepped by ±1 through `count` matches, wrapping.
int steppedMatch(int counter, int step, int count);

} // namespace kivo::history
