#pragma once
// Registration of one line: REGISTER with a fixed expiry, refreshed before it runs out and
// after every transport recovery; digest answers to 401/407; unregistration with a bounded wait.
#include "ua_core.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace kivo::sip {

class Registrator : public QObject {
    Q_OBJECT
public:
    explicit Registrator(UaCore* core, QObject* parent = nullptr);

    void registerNow();
    void unregister(std::function<void()> done);
    bool isRegistered() const { return m_state == RegistrationState::Registered; }
    void transportDown(const Cause& cause);
    // Seconds the registrar granted with the last success.
    int grantedExpires() const { return m_granted; }

signals:
    void event(const kivo::sip::RegistrationEvent& event);

private:
    SipMessage build(int expires);
    void send(SipMessage request, int expires, bool retried);
    void onFinal(const SipMessage& request, const TransactionResult& r, int expires, bool retried);
    void setState(RegistrationState s, const Cause& cause = {});
    int grantedFrom(const SipMessage& response, int asked) const;

    UaCore* m_core;
    RegistrationState m_state = RegistrationState::None;
    QByteArray m_callId;
    quint32 m_cseq = 0;
    int m_granted = 0;
    int m_generation = 0; // a newer REGISTER makes the answer of an older one stale
    QTimer m_refresh;
    QTimer m_unregisterWait;
    std::function<void()> m_unregisterDone;
};

} // namespace kivo::sip
