#pragma once
// The audio direction an SDP states (a=sendrecv, sendonly, recvonly, inactive), which is how
// hold and resume travel in offers and answers.
#include "media_session.h"

#include "sip_message.h"

#include <QByteArray>

namespace kivo::sip {

// Whether a message carries an SDP body.
bool hasSdp(const SipMessage& m);

// The direction of the first audio section, or the session-level one; sendrecv when none.
MediaDirection sdpDirection(const QByteArray& sdp);

// What we answer to an offer of the far end, given whether we hold the call ourselves.
MediaDirection answerDirection(MediaDirection offered, bool localHold);

// What we offer, given our hold and the far end's.
MediaDirection offerDirection(bool localHold, bool remoteHold);

// Whether an offer with this direction puts us on hold.
inline bool holdsUs(MediaDirection offered)
{
    return offered == MediaDirection::SendOnly || offered == MediaDirection::Inactive;
}

} // namespace kivo::sip
