#pragma once
// The transcript under a call of the caller page, and the conversation page it opens: who
// speaks on the call's channels, and the one recording engine's state for this call (its
// position and playing flag only while the engine holds the call), with the conversation's
// play and pause.
//
//   CallTranscriptModel { id: talk; call: entry.record; name: page.name }
//   TranscriptPanel { kind: "call"; transcriptId: talk.callId; voices: talk.voices; position: talk.position }
#include "core/api/call_record.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::history {

class CallTranscriptModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The call as the recording player takes it (recordingCallOf).
    Q_PROPERTY(QVariant call READ call WRITE setCall NOTIFY callChanged)
    // The page's name for the caller: the other voice, and the title the engine shows.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY callChanged)
    Q_PROPERTY(QString callId READ callId NOTIFY callChanged)
    Q_PROPERTY(QVariantList voices READ voices NOTIFY callChanged)
    // When the call was, as the conversation's second line.
    Q_PROPERTY(QString when READ when NOTIFY callChanged)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // ms; -1 while the engine holds another recording or none.
    Q_PROPERTY(double position READ position NOTIFY changed)
    // ms: the engine's length when it holds the call and knows it, else the call's.
    Q_PROPERTY(double duration READ duration NOTIFY changed)
public:
    explicit CallTranscriptModel(QObject* parent = nullptr);
    explicit CallTranscriptModel(state::Container* container, QObject* parent = nullptr);
    ~CallTranscriptModel() override;

    QVariant call() const { return m_callValue; }
    void setCall(const QVariant& call);
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString callId() const { return m_call.id; }
    QVariantList voices() const;
    QString when() const;
    bool live() const;
    bool playing() const;
    bool loading() const;
    double position() const;
    double duration() const;

    // Opens the call's recording in the engine (titled with the name), from `ms` when it is
    // not negative, playing when `autoplay`.
    Q_INVOKABLE void playFrom(double ms, bool autoplay);
    Q_INVOKABLE void pause();

Q_SIGNALS:
    void callChanged();
    void changed();

private:
    QVariant m_callValue;
    api::CallRecord m_call;
    QString m_name;
};

} // namespace kivo::history
