#pragma once
// What the summary card, the transcript lines and the preview card show of a finished
// transcript, for QML: the texts with their own writing direction, the action items with their
// times, the preview's counts, and the search marks of a line.
//
//   TranscriptViewModel { id: t; transcript: panel.transcript }
//   KivoText { text: t.summary; textDirection: t.summaryDirection }
#include "core/api/transcript.h"

#include <QMetaType>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

Q_DECLARE_METATYPE(kivo::api::Transcript)

namespace kivo::recents {

class TranscriptViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The transcript itself, or its JSON as the server sends it.
    Q_PROPERTY(QVariant transcript READ transcript WRITE setTranscript NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(int summaryDirection READ summaryDirection NOTIFY changed)
    // [{who, what, direction, at (ms, -1 without a time), atText}]
    Q_PROPERTY(QVariantList actions READ actions NOTIFY changed)
    Q_PROPERTY(QString previewText READ previewText NOTIFY changed)
    Q_PROPERTY(int previewDirection READ previewDirection NOTIFY changed)
    Q_PROPERTY(QString previewCounts READ previewCounts NOTIFY changed)
    // [{speaker, start (ms), end (ms), text}]
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
public:
    explicit TranscriptViewModel(QObject* parent = nullptr);

    QVariant transcript() const { return m_value; }
    void setTranscript(const QVariant& value);
    QString summary() const { return m_transcript.summary; }
    int summaryDirection() const;
    QVariantList actions() const;
    QString previewText() const;
    int previewDirection() const;
    QString previewCounts() const;
    QVariantList lines() const;

    // Qt.RightToLeft or Qt.LeftToRight for a text shown as it is.
    Q_INVOKABLE int direction(const QString& text) const;
    // The text in runs, [{text, match}], cut at every match of the (trimmed, lower-case) query.
    Q_INVOKABLE QVariantList marks(const QString& text, const QString& query) const;
    // A line's start as the transcript shows it, in local digits.
    Q_INVOKABLE QString time(double ms) const;

Q_SIGNALS:
    void changed();

private:
    QVariant m_value;
    api::Transcript m_transcript;
};

} // namespace kivo::recents
