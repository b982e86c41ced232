#pragma once
// The conversation page for QML: a transcript as speech bubbles under a player with a chapter
// bar. The host's player comes in as plain inputs (live, playing, position, duration) and the
// page asks the host to play through playRequested and pauseRequested, so a call's player and
// a room story's drive it alike. The page follows the line being played, except for 5 s after
// the user scrolled by hand and while a search is typed.
#include "transcript_watch.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::history {

class ConversationModel : public TranscriptWatch {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY changed)
    // The host's voices: [{id, name, number, you, heard}].
    Q_PROPERTY(QVariantList voices MEMBER m_voices WRITE setVoices NOTIFY changed)
    // The host's player: it holds this recording (live), plays, loads, where it stands (ms).
    Q_PROPERTY(bool live MEMBER m_live WRITE setLive NOTIFY playerChanged)
    Q_PROPERTY(bool playing MEMBER m_playing WRITE setPlaying NOTIFY playerChanged)
    Q_PROPERTY(bool loading MEMBER m_loading NOTIFY playerChanged)
    Q_PROPERTY(double enginePosition MEMBER m_enginePosition WRITE setEnginePosition NOTIFY playerChanged)
    // The player's length when live and known, else the recording's.
    Q_PROPERTY(double duration MEMBER m_duration NOTIFY playerChanged)

    // 0 a spinner, 1 the transcript panel (not done or no lines), 2 the conversation.
    Q_PROPERTY(kivo::history::TranscriptShown shown READ shown NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY playerChanged)
    Q_PROPERTY(double position READ position NOTIFY playerChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY playerChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY playerChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY playerChanged)
    Q_PROPERTY(int currentLine READ currentLineIndex NOTIFY playerChanged)
    Q_PROPERTY(int currentChapter READ currentChapterIndex NOTIFY playerChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY playerChanged)
    Q_PROPERTY(bool headlineRtl READ headlineRtl NOTIFY playerChanged)
    Q_PROPERTY(QVariantList chapters READ chapters NOTIFY changed) // [{time, title, rtl, start}]
    Q_PROPERTY(QVariantList ticks READ ticks NOTIFY playerChanged)  // fractions
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool summaryRtl READ summaryRtl NOTIFY changed)
    Q_PROPERTY(QVariantList actions READ actions NOTIFY changed)
    Q_PROPERTY(bool writingSummary READ writingSummary NOTIFY changed)
    // Every line: see lineItem, with `first` (a new speaker's run begins).
    Q_PROPERTY(QVariantList bubbles READ bubbles NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY searchChanged)
    Q_PROPERTY(QString foldedQuery READ foldedQuery NOTIFY searchChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY searchChanged)
    Q_PROPERTY(int focusedLine READ focusedLine NOTIFY searchChanged)
    // "2 of 5", or "None"; empty without a query.
    Q_PROPERTY(QString counterText READ counterText NOTIFY searchChanged)
public:
    explicit ConversationModel(QObject* parent = nullptr);
    ConversationModel(state::Container* container, QObject* parent = nullptr);
    ~ConversationModel() override;

    void setVoices(const QVariantList& voices);
    void setLive(bool live);
    void setPlaying(bool playing);
    void setEnginePosition(double ms);

    TranscriptShown shown() const;
    double total() const;
    double position() const;
    double fraction() const;
    QString elapsedText() const;
    QString remainingText() const;
    int currentLineIndex() const;
    int currentChapterIndex() const;
    QString headline() const;
    bool headlineRtl() const;
    QVariantList chapters() const;
    QVariantList ticks() const;
    QString summary() const;
    bool summaryRtl() const;
    QVariantList actions() const;
    bool writingSummary() const;
    QVariantList bubbles() const;
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QString foldedQuery() const;
    int matchCount() const;
    int focusedLine() const;
    QString counterText() const;

    // The play control: pause while playing, else play on from where it stands.
    Q_INVOKABLE void playPause();
    // A tap on a bubble, a chapter or a timed summary item: play from there and follow again.
    Q_INVOKABLE void seek(double ms);
    // Dragging on the chapter bar shows the place before any audio moves; the release plays
    // from it (a paused recording stays paused).
    Q_INVOKABLE void scrub(double ms);
    Q_INVOKABLE void release(double ms);
    // The user scrolled by hand: following waits 5 s.
    Q_INVOKABLE void manualScroll();
    Q_INVOKABLE void step(int by);
    // The conversation (summary first) onto the clipboard.
    Q_INVOKABLE void copy();
    // The start (ms) of a line, for the bar's time under the pointer.
    Q_INVOKABLE double timeAt(double x, double width, bool rightToLeft) const;

Q_SIGNALS:
    void changed();
    void playerChanged();
    void searchChanged();
    // For the host: ms < 0 plays from where the recording stands.
    void playRequested(double ms, bool autoplay);
    void pauseRequested();
    void scrollToLine(int index, double alignment);
    // What an action came to otherwise, translated, with the toast's kind ({}).
    void toast(const QString& text, const QVariantMap& kind);

private:
    void transcriptChanged() override;
    QList<int> matches() const;
    void follow();

    QString m_title;
    QVariantList m_voices;
    bool m_live = false, m_playing = false, m_loading = false;
    double m_enginePosition = 0, m_duration = 0;
    std::optional<double> m_preview;
    QString m_query;
    int m_counter = 0;
    int m_followed = -1;
    QDateTime m_lastManualScroll;
};

} // namespace kivo::history
