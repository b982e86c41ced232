#pragma once
// The transcript panel for QML: where the transcript of one call or conference recording
// stands (offer, progress, waiting for credit, failure, the transcript), asking the server for
// it, the search over its lines, the line being played and copying it all.
#include "transcript_rules.h"
#include "transcript_watch.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::history {

class TranscriptPanelModel : public TranscriptWatch {
    Q_OBJECT
    QML_ELEMENT
    // The host's voices: [{id, name, number, you, heard}].
    Q_PROPERTY(QVariantList voices MEMBER m_voices WRITE setVoices NOTIFY changed)
    Q_PROPERTY(double position READ position WRITE setPosition NOTIFY positionChanged) // ms, -1: none
    Q_PROPERTY(bool playing MEMBER m_playing NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(QString foldedQuery READ foldedQuery NOTIFY changed)
    // Lines: the transcript, as a preview or in full.
    Q_PROPERTY(kivo::history::TranscriptShown shown READ shown NOTIFY changed)
    Q_PROPERTY(QVariantMap stateRow READ stateRow NOTIFY changed) // {icon, title, text, action, spinner}
    Q_PROPERTY(bool asking READ asking NOTIFY changed)
    Q_PROPERTY(QString offer READ offer NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool summaryRtl READ summaryRtl NOTIFY changed)
    Q_PROPERTY(QVariantList actions READ actions NOTIFY changed)
    // The row in place of a summary still to come, in the user's language; empty without one.
    Q_PROPERTY(QString summaryRowTitle READ summaryRowTitle NOTIFY changed)
    // Whether that row's summary is being written (it waits for credit otherwise).
    Q_PROPERTY(bool summaryWriting READ summaryWriting NOTIFY changed)
    Q_PROPERTY(QString previewText READ previewText NOTIFY changed)
    Q_PROPERTY(bool previewRtl READ previewRtl NOTIFY changed)
    Q_PROPERTY(QString previewCounts READ previewCounts NOTIFY changed)
    // The matching lines (every line without a query): see lineItem.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    // The signed-in user, whose own lines show their picture: {name, username, version}.
    Q_PROPERTY(QVariantMap you READ you NOTIFY changed)
    Q_PROPERTY(int currentLine READ currentLineIndex NOTIFY positionChanged)
public:
    explicit TranscriptPanelModel(QObject* parent = nullptr);
    QVariantMap you() const;
    TranscriptPanelModel(state::Container* container, QObject* parent = nullptr);
    ~TranscriptPanelModel() override;

    void setVoices(const QVariantList& voices);
    double position() const { return m_position; }
    void setPosition(double ms);
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QString foldedQuery() const { return searchFold(m_query); }

    TranscriptShown shown() const;
    QVariantMap stateRow() const;
    bool asking() const { return m_asking; }
    QString offer() const;
    QString summary() const;
    bool summaryRtl() const;
    QVariantList actions() const;
    QString summaryRowTitle() const;
    bool summaryWriting() const;
    QString previewText() const;
    bool previewRtl() const;
    QString previewCounts() const;
    QVariantList lines() const;
    int currentLineIndex() const;

    // Asks the server to transcribe (after the user confirmed the cost).
    Q_INVOKABLE void ask();
    // Every line, also those a search hides, onto the clipboard.
    Q_INVOKABLE void copy();

Q_SIGNALS:
    void changed();
    void positionChanged();
    // An action failed: the failure's message, for a plain toast.
    void failed(const QString& text);
    // What an action came to otherwise, translated, with the toast's kind ({}).
    void toast(const QString& text, const QVariantMap& kind);
    // The line being played changed while playing and not searching: bring it into view.
    void followLine(int index);

private:
    void transcriptChanged() override;
    void follow();

    QVariantList m_voices;
    double m_position = -1;
    bool m_playing = false;
    QString m_query;
    bool m_asking = false;
    int m_followed = -1;
};

} // namespace kivo::history
