#pragma once
// Registration of one line: REGISTER with a fixed expiry, refreshed before it runs out and
// after every transport recovery; digest answers to 401/407; unregistration with a bounded wait.
#include "ua_core.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace kivo::sip {

// The longest registration we keep without a refresh, and ask for at most. A registrar may grant
// or demand up to 2^32-1 seconds; a refresh a day is cheap and keeps every timer in range.
constexpr qint64 kMaxRegistrationSeconds = 24 * 60 * 60;

// When to refresh a registration granted for this many seconds: a minute early for long ones,
// half way for short ones.
qint64 registrationRefreshMs(qint64 grantedSeconds);
// What to ask after a 423 that demands at least minExpires: never 0, which would unregister.
qint64 expiresAfterTooBrief(qint64 minExpires);

class Registrator : public QObject {
    Q_OBJECT
public:
    explicit Registrator(UaCore* core, QObject* parent = nullptr);

    void registerNow();
    void unregister(std::function<void()> done);
    bool isRegistered() const { return m_state == RegistrationState::Registered; }
    void transportDown(const Cause& cause);
    // Seconds the registrar granted with the last success.
    qint64 grantedExpires() const { return m_granted; }

signals:
    void event(const kivo::sip::RegistrationEvent& event);

private:
    SipMessage build(qint64 expires);
    void send(SipMessage request, qint64 expires, bool retried);
    void onFinal(const SipMessage& request, const TransactionResult& r, qint64 expires, bool retried);
    void setState(RegistrationState s, const Cause& cause = {});
    qint64 grantedFrom(const SipMessage& response, qint64 asked) const;

    UaCore* m_core;
    RegistrationState m_state = RegistrationState::None;
    QByteArray m_callId;
    quint32 m_cseq = 0;
    qint64 m_granted = 0;
    int m_generation = 0; // a newer REGISTER makes the answer of an older one stale
    QTimer m_refresh;
    QTimer m_unregisterWait;
    std::function<void()> m_unregisterDone;
};

} // namespace kivo::sip
