#pragma once
// One SIP dialog (RFC 3261 12): its identifiers, sequence numbers, remote target and route set,
// and the requests made inside it.
#include "sip_message.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace kivo::sip {

struct Dialog {
    QByteArray callId;
    QByteArray localTag;
    QByteArray remoteTag;
    quint32 localSeq = 0;
    std::optional<quint32> remoteSeq;
    QByteArray localAddr;  // From/To value without tag
    QByteArray remoteAddr; // From/To value without tag
    QByteArray remoteTarget;
    QList<QByteArray> routeSet; // Route values in the order to send them

    // The caller's side, from our INVITE and the answer that made the dialog.
    static Dialog asCaller(const SipMessage& invite, const SipMessage& response);
    // The callee's side, from the INVITE we received and our tag.
    static Dialog asCallee(const SipMessage& invite, const QByteArray& localTag);

    // A request inside the dialog with the next CSeq (ACK and CANCEL take the INVITE's number
    // from the caller). No Via.
    SipMessage makeRequest(const QByteArray& method);
    SipMessage makeAck(quint32 inviteSeq) const;

    // Whether a request received belongs to this dialog.
    bool matches(const SipMessage& request) const;
    // Whether an answer to one of our requests belongs to this dialog.
    bool matchesAnswer(const SipMessage& response) const;
    // A target refresh (re-INVITE, UPDATE or their 2xx) may move the remote target.
    void refreshTarget(const SipMessage& m);

private:
    SipMessage base(const QByteArray& method, quint32 seq) const;
};

QByteArray withoutTag(const QByteArray& nameAddr);

} // namespace kivo::sip
