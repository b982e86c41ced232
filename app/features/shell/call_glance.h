#pragma once
// The call up front at a glance, for the stand-in of the phone panel until the call screen
// takes its place: who it is with and how far it has got.
//
//   CallGlance { id: call }
//   KivoText { visible: call.up; text: L10n.tr(call.status) }
#include "core/sip/call_info.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::shell {

// "Calling…", "Incoming call", "Connecting…", "On hold", "On call" or "Call ended" (English;
// views translate it).
QString callStatusText(const sip::CallInfo& call);
// The other party's name when known, else their number.
QString callTitle(const sip::CallInfo& call);

class CallGlance : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool up READ up NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString number READ number NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
public:
    explicit CallGlance(QObject* parent = nullptr);
    explicit CallGlance(state::Container* container, QObject* parent = nullptr);

    bool up() const { return m_call.has_value(); }
    QString title() const { return m_call ? callTitle(*m_call) : QString(); }
    QString number() const { return m_call ? m_call->remoteNumber() : QString(); }
    QString status() const { return m_call ? callStatusText(*m_call) : QString(); }
    // Whether `item` lies under a CallShownElsewhere marker (the shell draws the call elsewhere).
    Q_INVOKABLE bool shownElsewhere(QQuickItem* item) const;

Q_SIGNALS:
    void changed();

private:
    std::optional<sip::CallInfo> m_call;
};

} // namespace kivo::shell
