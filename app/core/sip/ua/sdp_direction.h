#pragma once
// The audio direction an SDP states (a=sendrecv, sendonly, recvonly, inactive), which is how
// hold and resume travel in offers and answers, and how the two sides' wishes combine. Plain
// text and Qt Core only: the media engine reads directions with these as well, so the user
// agent and the media never disagree about what an SDP says.
#include "media_session.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace kivo::sip {

// The attribute that states a direction ("sendrecv", ...), and the direction an attribute
// states (nothing for any other attribute).
QByteArray directionAttribute(MediaDirection d);
std::optional<MediaDirection> directionOfAttribute(QByteArrayView name);

// The direction of the first audio section, or the session-level one; sendrecv when none.
MediaDirection sdpDirection(QByteArrayView sdp);

bool sends(MediaDirection d);
bool receives(MediaDirection d);
// Our direction when we want `local` and the far end states `remote`: what we answer to their
// offer, and what our offer came to once they answered.
MediaDirection agreedDirection(MediaDirection local, MediaDirection remote);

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
