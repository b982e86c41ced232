#pragma once
// What the call engine needs of one line's SIP user agent and of its calls, and nothing more.
// The real ones wrap the user agent of core/sip/ua and the media engine (ua_line_agent.cpp);
// tests drive the engine through fakes of these.
#include "core/sip/call_info.h"
#include "core/sip/ua/ua_types.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace kivo::sip {

// Statistics reports in the W3C WebRTC shape: one map per report with "type" and camelCase keys.
using MediaStats = QList<QVariantMap>;

// The progress of a REFER we sent.
class TransferWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void succeeded();                          // a NOTIFY with a 2xx of the transferred call
    void failed();                             // a NOTIFY with a final failure
    void refused(const kivo::sip::Cause& cause); // the REFER itself failed
};

// One call of a line's user agent.
class AgentCall : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString id() const = 0;
    virtual CallDirection direction() const = 0;
    virtual QString remoteIdentity() const = 0; // user part of the remote URI
    virtual QString remoteHost() const = 0;     // host part of the remote URI
    virtual QString remoteDisplayName() const = 0;
    virtual std::optional<QString> sipCallId() const = 0;
    // Every value of a header of the initial INVITE.
    virtual QStringList inviteHeader(const QString& name) const = 0;

    virtual void answer(const MediaOptions& media) = 0;
    virtual void end(std::optional<int> statusCode = std::nullopt) = 0;
    // False when the re-offer cannot start now; a later failure is reported by holdFailed.
    virtual bool hold() = 0;
    virtual bool unhold() = 0;
    virtual void mute() = 0;
    virtual void unmute() = 0;
    virtual bool sendDtmf(const QString& tones) = 0;
    // Nothing (and why in error) when the REFER cannot be sent.
    virtual TransferWatch* refer(const QString& address, QString* error) = 0;
    // A new offer with fresh ICE and DTLS, after the network changed under a live call.
    virtual bool restartMedia() = 0;
    virtual bool hasMedia() const = 0;
    // How long the media's steps took for the answer we sent, for the log; may be empty.
    virtual QString answerSteps() const { return {}; }
    // The media's statistics, or none when they cannot be read.
    virtual void readStats(std::function<void(std::optional<MediaStats>)> done) = 0;

Q_SIGNALS:
    // An UPDATE or re-INVITE from the far end, with its P-Asserted-Identity values.
    void identityOffered(const QStringList& assertedIdentity);
    // A hold or resume we asked for was refused (the call goes on as it was).
    void holdFailed(bool hold);
    // The call has no microphone ("audioinput") or no speaker ("audiooutput"); it goes on.
    void deviceMissing(const QString& kind);
};

// One line's user agent.
class LineAgent : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;
    // Closes everything without unregistering.
    virtual void stop() = 0;
    virtual bool isConnected() const = 0;
    virtual bool isRegistered() const = 0;
    virtual void registerNow() = 0;
    virtual void unregister(std::function<void()> done) = 0;
    // The new call (it reports CALL_INITIATION next), or nothing with why in error.
    virtual AgentCall* call(const QString& target, const MediaOptions& media, QString* error) = 0;

Q_SIGNALS:
    void transportEvent(const kivo::sip::TransportEvent& event);
    void registrationEvent(const kivo::sip::RegistrationEvent& event);
    void callEvent(kivo::sip::AgentCall* call, const kivo::sip::CallEvent& event);
};

// Makes the user agent of one line.
using LineAgentFactory = std::function<std::unique_ptr<LineAgent>(const UaSettings& settings)>;

} // namespace kivo::sip
