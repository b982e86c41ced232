#pragma once
// The recording sheet's header for QML: the call's details, its source, the user's own number
// for it and the call ID offered for copying; and the recording the engine holds, which the
// shell's "now playing" opens.
//
//   RecordingSheetModel { id: sheet; call: content.call }
//   KivoText { text: sheet.details }
#include "core/api/call_record.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kivo::recording {

class RecordingSheetModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant call READ call WRITE setCall NOTIFY changed)
    Q_PROPERTY(QString number READ number NOTIFY changed)
    Q_PROPERTY(QString details READ details NOTIFY changed)
    Q_PROPERTY(QString source READ source NOTIFY changed)
    // The user's own number or its alias for this call, "" without one.
    Q_PROPERTY(QString ours READ ours NOTIFY changed)
    // Only calls of the history (without an audio path of their own) offer their ID.
    Q_PROPERTY(QString callId READ callId NOTIFY changed)
public:
    // QML makes it with the app's container; tests and the gallery hand their own.
    using ViewModel::ViewModel;

    QVariant call() const { return m_value; }
    void setCall(const QVariant& call);
    QString number() const { return m_call.number; }
    QString details() const;
    QString source() const { return m_call.sourceLabel.value_or(QString()); }
    QString ours() const;
    QString callId() const { return m_call.audioPath ? QString() : m_call.id; }

    Q_INVOKABLE void copyCallId() const;
    // The call the engine holds (null when none) and its title.
    Q_INVOKABLE QVariant openCall() const;
    Q_INVOKABLE QString openTitle() const;

Q_SIGNALS:
    void changed();

private:
    QVariant m_value;
    api::CallRecord m_call;
};

} // namespace kivo::recording
