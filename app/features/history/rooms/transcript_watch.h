#pragma once
// The transcript a view shows, by its key (kind and id), for the views' QML models: the value
// of transcriptProvider while the view lives, and a call each time it changes.
#include "transcript_provider.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kivo::history {

// What a transcript's view shows: nothing, a row that says where the transcript stands, or
// its lines (TranscriptShown.Lines in QML).
namespace TranscriptShownValues {
Q_NAMESPACE
QML_NAMED_ELEMENT(TranscriptShown)
enum TranscriptShown { Nothing, StateRow, Lines };
Q_ENUM_NS(TranscriptShown)
} // namespace TranscriptShownValues
using TranscriptShownValues::TranscriptShown;

class TranscriptWatch : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY keyChanged)
    Q_PROPERTY(QString transcriptId READ transcriptId WRITE setTranscriptId NOTIFY keyChanged)
public:
    TranscriptWatch(state::Container* container, QObject* parent);
    ~TranscriptWatch() override;

    QString kind() const { return m_kind; }
    void setKind(const QString& kind);
    QString transcriptId() const { return m_id; }
    void setTranscriptId(const QString& id);

Q_SIGNALS:
    void keyChanged();

protected:
    // None while loading, after a failed fetch and while signed out.
    std::optional<api::Transcript> transcript() const;
    // A new key or a new value of the transcript.
    virtual void transcriptChanged() = 0;

private:
    void watch();

    QString m_kind, m_id;
    state::Subscription m_sub;
    // The value as last announced: a getter never reads the provider, since a read may rebuild
    // it and announce a change while a view's binding is still asking.
    std::optional<api::Transcript> m_value;
};

} // namespace kivo::history
