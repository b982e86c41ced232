/*
 * Derives what the conversation page shows from three inputs: the watched transcript, the host's
 * player and the search text. Little is cached: getters recompute from the transcript and
 * position() on each read, and the signals tell QML which group to read again. Player inputs end
 * in follow(), which scrolls to the line being played when followsLine agrees. Playback is never
 * started here, only requested from the host through signals.
 */
#include "conversation_model.h"

#include "features/history/history_log.h"
#include "lane_geometry.h"
#include "core/recording/recording_rules.h"
#include "transcript_items.h"

#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/state/clock.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kivo::history {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

ConversationModel::ConversationModel(QObject* parent)
    : ConversationModel(state::Container::app(), parent)
{
}

ConversationModel::ConversationModel(state::Container* container, QObject* parent)
    : TranscriptWatch(container, parent)
{
}

ConversationModel::~ConversationModel() = default;

// Bubbles, current line, headline and search matches all derive from the transcript, so all three
// groups must be read again.
void ConversationModel::transcriptChanged()
{
    Q_EMIT changed();
    Q_EMIT playerChanged();
    Q_EMIT searchChanged();
}

void ConversationModel::setVoices(const QVariantList& voices)
{
    if (voices == m_voices)
        return;
    m_voices = voices;
    Q_EMIT changed();
}

void ConversationModel::setLive(bool live)
{
    // This flag switches position() between the engine's place and 0, so a change moves everything
    // derived from the position.
    m_live = live;
    Q_EMIT playerChanged();
    follow();
}

void ConversationModel::setPlaying(bool playing)
{
    m_playing = playing;
    Q_EMIT playerChanged();
    follow();
}

void ConversationModel::setEnginePosition(double ms)
{
    if (ms == m_enginePosition)
        return;
    m_enginePosition = ms;
    Q_EMIT playerChanged();
    follow();
}

TranscriptShown ConversationModel::shown() const
{
    const auto t = transcript();
    if (!t)
        return TranscriptShown::Nothing;
    return t->done() && !t->lines.isEmpty() ? TranscriptShown::Lines : TranscriptShown::StateRow;
}

double ConversationModel::total() const { return m_duration; }

double ConversationModel::position() const
{
    // A drag outranks the engine, so the time, headline and current line show the dragged place
    // while the audio stays put. A recording the player does not hold stands at 0.
    if (m_preview)
        return *m_preview;
    return m_live ? m_enginePosition : 0;
}

double ConversationModel::fraction() const
{
    return recording::fractionOf(milliseconds(qint64(position())), milliseconds(qint64(total())));
}

QString ConversationModel::elapsedText() const
{
    return l10n::localDigits(l10n::formatDuration(milliseconds(qint64(position()))));
}

QString ConversationModel::remainingText() const
{
    // The position can run past the known length: 61500 ms into 60000 ms gives 0 left, not a
    // negative time.
    const qint64 left = std::max<qint64>(0, qint64(total()) - qint64(position()));
    return u"-"_s + l10n::localDigits(l10n::formatDuration(milliseconds(left)));
}

int ConversationModel::currentLineIndex() const
{
    const auto t = transcript();
    // With neither playback nor a drag, position() is 0, which could mark an opening line as being
    // spoken. The chapter lookup below has no such guard, so an idle recording can still show its
    // first chapter as the headline.
    if (!t || (!m_live && !m_preview))
        return -1;
    return currentLine(t->lines, milliseconds(qint64(position()))).value_or(-1);
}

int ConversationModel::currentChapterIndex() const
{
    const auto t = transcript();
    return t ? currentChapter(t->chapters, milliseconds(qint64(position()))).value_or(-1) : -1;
}

QString ConversationModel::headline() const
{
    const auto t = transcript();
    const int chapter = currentChapterIndex();
    return t && chapter >= 0 ? t->chapters[chapter].title : l10n::localDigits(m_title);
}

bool ConversationModel::headlineRtl() const { return recording::textDirectionOf(headline()) == Qt::RightToLeft; }

QVariantList ConversationModel::chapters() const
{
    QVariantList list;
    const auto t = transcript();
    if (!t)
        return list;
    for (const api::TranscriptChapter& c : t->chapters)
        list << QVariantMap{{u"time"_s, l10n::localDigits(l10n::formatDuration(c.at))},
                            {u"title"_s, c.title},
                            {u"rtl"_s, recording::textDirectionOf(c.title) == Qt::RightToLeft},
                            {u"start"_s, double(milliseconds(c.at).count())}};
    return list;
}

QVariantList ConversationModel::ticks() const
{
    QVariantList list;
    const auto t = transcript();
    if (!t)
        return list;
    for (const double f : chapterTicks(t->chapters, milliseconds(qint64(total()))))
        list << f;
    return list;
}

QString ConversationModel::summary() const
{
    const auto t = transcript();
    return t ? t->summary : QString();
}

bool ConversationModel::summaryRtl() const { return recording::textDirectionOf(summary()) == Qt::RightToLeft; }

QVariantList ConversationModel::actions() const
{
    const auto t = transcript();
    return t ? actionItems(*t) : QVariantList{};
}

bool ConversationModel::writingSummary() const
{
    const auto t = transcript();
    // A summary that already has text is shown as it is, even while its status says queued or
    // retry.
    return t && t->summary.isEmpty() && (t->summaryStatus == u"queued"_s || t->summaryStatus == u"retry"_s);
}

QVariantList ConversationModel::bubbles() const
{
    QVariantList list;
    const auto t = transcript();
    if (!t)
        return list;
    const QList<KnownVoice> known = knownVoices(m_voices);
    for (int i = 0; i < t->lines.size(); ++i) {
        QVariantMap item = lineItem(*t, i, known, m_voices);
        // Marks where a speaker's run starts: speakers A, A, B, A give true, false, true, true.
        item.insert(u"first"_s, i == 0 || t->lines[i - 1].speaker != t->lines[i].speaker);
        list << item;
    }
    return list;
}

void ConversationModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    // Reset before the signal, so that views reading focusedLine get the first match of the new
    // query.
    m_counter = 0;
    Q_EMIT searchChanged();
    const QList<int> found = matches();
    if (!found.isEmpty())
        Q_EMIT scrollToLine(found.first(), 0.3);
}

QString ConversationModel::foldedQuery() const { return searchFold(m_query); }

QList<int> ConversationModel::matches() const
{
    const auto t = transcript();
    const QString folded = foldedQuery();
    return t && !folded.isEmpty() ? matchingLines(t->lines, folded) : QList<int>{};
}

int ConversationModel::matchCount() const { return int(matches().size()); }

int ConversationModel::focusedLine() const
{
    const QList<int> found = matches();
    // The matches can shrink when the transcript changes while the counter stays. With the counter
    // at 4 and 3 matches left, 4 % 3 focuses index 1 instead of reading past the end. counterText
    // wraps the same way, so both name the same match.
    return found.isEmpty() ? -1 : found[m_counter % found.size()];
}

QString ConversationModel::counterText() const
{
    if (foldedQuery().isEmpty())
        return {};
    const qsizetype count = matches().size();
    if (count == 0)
        return l10n::tr(u"None"_s);
    return l10n::localDigits(QString::number(m_counter % count + 1) + u" "_s + l10n::tr(u"of"_s) + u" "_s
                             + QString::number(count));
}

void ConversationModel::playPause()
{
    if (m_playing)
        Q_EMIT pauseRequested();
    else
        Q_EMIT playRequested(-1, true);
}

void ConversationModel::seek(double ms)
{
    // Window tests read where a tap on a line or a summary's action went.
    qCDebug(historyLog).noquote() << "conversation seek" << qint64(ms);
    // A null time cancels the pause left by an earlier manual scroll.
    m_lastManualScroll = {};
    Q_EMIT playRequested(ms, true);
}

void ConversationModel::scrub(double ms)
{
    // follow() is not called here, so dragging does not itself scroll the bubbles.
    m_preview = ms;
    Q_EMIT playerChanged();
}

void ConversationModel::release(double ms)
{
    // Live but paused is the one case that gives false: a playing recording plays on, and one not
    // yet held by the player starts.
    const bool autoplay = m_playing || !m_live;
    // While a preview is set, position() ignores the engine, so it has to go before the host is
    // asked to play.
    m_preview.reset();
    Q_EMIT playerChanged();
    Q_EMIT playRequested(ms, autoplay);
}

void ConversationModel::manualScroll()
{
    if (m_container)
        m_lastManualScroll = m_container->read(state::clockProvider)->now();
}

void ConversationModel::step(int by)
{
    const QList<int> found = matches();
    if (found.isEmpty())
        return;
    // The result indexes `found` below, so steppedMatch must return a value within the count it is
    // given; the early return keeps that count above 0.
    m_counter = steppedMatch(m_counter, by, int(found.size()));
    Q_EMIT searchChanged();
    Q_EMIT scrollToLine(found[m_counter], 0.3);
}

void ConversationModel::copy()
{
    const auto t = transcript();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!t || !clipboard)
        return;
    clipboard->setText(conversationCopyText(*t, voiceOfFor(knownVoices(m_voices))));
    Q_EMIT toast(l10n::tr(u"Conversation copied"_s), {});
}

double ConversationModel::timeAt(double x, double width, bool rightToLeft) const
{
    return double(laneTimeAt(x, width, milliseconds(qint64(total())), rightToLeft).count());
}

void ConversationModel::follow()
{
    if (!m_container)
        return;
    const int line = currentLineIndex();
    const QDateTime now = m_container->read(state::clockProvider)->now();
    // The -1 for "no line" becomes an empty optional here. m_followed holds the line last scrolled
    // to, letting frequent position updates be compared with it.
    if (!followsLine(line >= 0 ? std::optional(line) : std::nullopt, m_followed, m_playing, foldedQuery(),
                     m_lastManualScroll, now))
        return;
    // Recorded only when a scroll is really sent, so a line held back by a search or a manual
    // scroll is not taken as already followed.
    m_followed = line;
    Q_EMIT scrollToLine(line, 0.4);
}

} // namespace kivo::history
