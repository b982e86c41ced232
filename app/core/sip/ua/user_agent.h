#pragma once
// The SIP user agent of one phone line over a WebSocket: start and stop, registration, calls in
// both directions and OPTIONS answered. Everything it reports arrives through its signals on
// the Qt event loop. It depends on Qt and the media seam only.
#include "call.h"
#include "ua_types.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace kivo::sip {

class UaCore;
class Registrator;

class UserAgent : public QObject {
    Q_OBJECT
public:
    // The factory must outlive the user agent.
    UserAgent(const UaSettings& settings, MediaFactory* media, QObject* parent = nullptr);
    ~UserAgent() override;

    const UaSettings& settings() const;
    // Empty when the settings can be used (URL, own URI, display name).
    QString settingsProblem() const;

    // Opens the WebSocket (and registers once connected, when the settings say so). The outcome
    // arrives as transport and registration events.
    void start();
    // Closes everything without unregistering; calls are ended first, quietly for the engine
    // when it has disconnected its listener.
    void stop();

    bool isConnected() const;
    bool isRegistered() const;
    void registerNow();
    // Unregisters (Expires: 0) and calls done once the registrar answered or the bounded wait
    // ran out.
    void unregister(std::function<void()> done = {});

    // Places an audio call; nothing (and why in error) when not connected or when the target or
    // an extra header is refused. The call reports CALL_INITIATION next. Call objects belong to
    // the user agent and are deleted 64 x T1 (32 s) after their end: keep them in a QPointer.
    Call* call(const QString& target, const CallOptions& options = {}, QString* error = nullptr);
    QList<Call*> calls() const;

signals:
    void transportEvent(const kivo::sip::TransportEvent& event);
    void registrationEvent(const kivo::sip::RegistrationEvent& event);
    void callEvent(kivo::sip::Call* call, const kivo::sip::CallEvent& event);
    // Every message as it leaves or arrives, for diagnostics. It may hold credentials
    // (Authorization): never log it outside a test.
    void traffic(bool outgoing, const QByteArray& message);

private:
    void onTransport(const TransportEvent& e);
    void onRequest(const SipMessage& request);
    Call* adopt(Call* call);
    void placeTransfer(Call* from, const QByteArray& target);
    // Events reach the listener one at a time: one raised while the listener handles another
    // (it ended a call from inside its handler) waits until that handler has returned.
    void deliver(std::function<void()> emitEvent);

    UaSettings m_settings;
    MediaFactory* m_media;
    UaCore* m_core;
    Registrator* m_registrator;
    QList<QPointer<Call>> m_calls;
    bool m_started = false;
    QList<std::function<void()>> m_queue;
    bool m_delivering = false;
};

} // namespace kivo::sip
