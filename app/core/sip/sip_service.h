#pragma once
// The call engine as the rest of App reaches it: its operations are the only way other areas
// act on calls. The session starts it with the accounts of the signed-in user's lines and stops
// it on sign-out; screens follow its status and calls through the providers of sip_providers.h.
// Failures never escape as errors: they reach the log, the status and the calls' end reasons.
#include "core/sip/call_info.h"
#include "core/sip/sip_account.h"
#include "core/sip/sip_status.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

namespace kivo::sip {

class SipService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // ---- lines
    // Registers every line of `accounts`, replacing whatever ran before.
    virtual void connect(const QList<SipAccount>& accounts) = 0;
    // Ends every call, unregisters (bounded wait) and stops every line; `done` runs after.
    virtual void disconnect(std::function<void()> done) = 0;
    virtual SipStatus lastStatus() const = 0;
    // Releases the engine for good: no timer fires and nothing is published afterwards.
    virtual void dispose() {}
    // The network came back or the machine woke: idle lines connect again, live calls move
    // their media.
    virtual void networkChanged() {}
    // New settings for the lines that run now, taken without reconnecting: the next call uses
    // their ICE servers, the next connect every setting. Ignored while nothing is connected.
    virtual void updateAccounts(const QList<SipAccount>& accounts) { Q_UNUSED(accounts); }

    // ---- calls; an id the engine does not know (any more) is ignored
    // Every call, the one to show first.
    virtual QList<CallInfo> currentCalls() const = 0;
    // Places an audio call to a number or SIP address on the line (default: the first
    // registered one); `done` tells whether the INVITE was started.
    virtual void call(const QString& number, std::optional<int> lineId, std::function<void(bool)> done) = 0;
    virtual void answer(const QString& id) = 0;
    // Declines a ringing incoming call, cancels an unanswered outgoing one, or ends any other.
    virtual void hangup(const QString& id) = 0;
    virtual void answerEnding(const QString& id, const QString& endingId) = 0;
    virtual void setHeld(const QString& id, bool held) = 0;
    virtual void setMuted(const QString& id, bool muted) = 0;
    // Resumes the first held active call and holds the others.
    virtual void swap() = 0;
    // Holds every talking call but `keepId`.
    virtual void holdOthers(const QString& keepId = {}) = 0;
    virtual void transfer(const QString& id, const QString& target) = 0;
    virtual void sendDtmf(const QString& id, const QString& tones) = 0;
    // Removes an ended call from the list at once.
    virtual void dismissEnded(const QString& id) = 0;
    // Places the call that takes over a call from another device: it shows that call's party
    // and counts its talking time from `startedAt`.
    virtual void continueCall(const QString& dialTarget, const std::optional<QString>& name, const QString& number,
        const QDateTime& startedAt, std::function<void(bool)> done) = 0;
    // The next incoming call from this caller within 45 s is answered automatically; gives the
    // deadline.
    virtual QDateTime expectRoom(const QString& callerKey) = 0;
    // Any line is registered.
    virtual bool canCall() const = 0;
    virtual std::optional<NewCallBlock> newCallBlock() const = 0;
    // Whether the call was completed on another device.
    virtual bool answeredElsewhere(const QString& id) const = 0;
    // Live figures of a call's audio; none while it has no media.
    virtual void liveStats(const QString& id, std::function<void(std::optional<CallStats>)> done) = 0;
    virtual void audioStats(const QString& id, std::function<void(std::optional<AudioBytes>)> done) = 0;

Q_SIGNALS:
    void status(const kivo::sip::SipStatus& status);
    void calls(const QList<kivo::sip::CallInfo>& calls);
    // One plain English sentence, without a time stamp.
    void log(const QString& line);
    // A short notice for the call screens, in English (the notice provider translates it).
    void notice(const QString& text);
};

} // namespace kivo::sip
