/*
 * Reads the audio direction out of an SDP text and works out which direction to offer or answer.
 * Names and enum values are translated by directionAttribute and directionOfAttribute. A direction
 * is treated as two flags, sending and receiving, seen from the side that states it, so
 * agreedDirection has to cross them: what one side sends, the other must receive.
 */
#include "sdp_direction.h"

#include <QList>

namespace kivo::sip {

namespace {

MediaDirection fromFlags(bool send, bool receive)
{
    if (send && receive)
        return MediaDirection::SendRecv;
    if (send)
        return MediaDirection::SendOnly;
    if (receive)
        return MediaDirection::RecvOnly;
    return MediaDirection::Inactive;
}

} // namespace

QByteArray directionAttribute(MediaDirection d)
{
    switch (d) {
    case MediaDirection::SendOnly: return QByteArrayLiteral("sendonly");
    case MediaDirection::RecvOnly: return QByteArrayLiteral("recvonly");
    case MediaDirection::Inactive: return QByteArrayLiteral("inactive");
    case MediaDirection::SendRecv: break;
    }
    return QByteArrayLiteral("sendrecv");
}

std::optional<MediaDirection> directionOfAttribute(QByteArrayView name)
{
    // Compares with directionAttribute's own output, so the names stand in one place. The match is
    // exact, including case.
    for (MediaDirection d : {MediaDirection::SendRecv, MediaDirection::SendOnly, MediaDirection::RecvOnly,
             MediaDirection::Inactive})
        if (name == directionAttribute(d))
            return d;
    return std::nullopt;
}

MediaDirection sdpDirection(QByteArrayView sdp)
{
    std::optional<MediaDirection> session, audio;
    bool inAudio = false, seenMedia = false;
    for (QByteArray line : sdp.toByteArray().split('\n')) {
        // Lines end in CR LF; the split leaves the CR, which would spoil the exact match of the
        // name.
        line = line.trimmed();
        if (line.startsWith("m=")) {
            if (seenMedia && inAudio)
                break; // only the first audio section counts
            seenMedia = true;
            inAudio = line.startsWith("m=audio");
            continue;
        }
        if (!line.startsWith("a="))
            continue;
        auto d = directionOfAttribute(QByteArrayView(line).sliced(2));
        if (!d)
            continue;
        // An attribute before the first "m=" line holds for the whole session. Within the audio
        // section the first one counts, and those of other media are ignored.
        if (!seenMedia)
            session = d;
        else if (inAudio && !audio)
            audio = d;
    }
    // The audio section's own direction wins over the session's; with neither, SDP's default of
    // sendrecv applies.
    return audio.value_or(session.value_or(MediaDirection::SendRecv));
}

bool sends(MediaDirection d) { return d == MediaDirection::SendRecv || d == MediaDirection::SendOnly; }

bool receives(MediaDirection d) { return d == MediaDirection::SendRecv || d == MediaDirection::RecvOnly; }

MediaDirection agreedDirection(MediaDirection local, MediaDirection remote)
{
    // Local SendRecv against remote SendOnly: we cannot send because they do not receive, but we
    // can receive, so the result is RecvOnly.
    return fromFlags(sends(local) && receives(remote), receives(local) && sends(remote));
}

MediaDirection answerDirection(MediaDirection offered, bool localHold)
{
    // On hold we are willing to send but not to receive: an offer of SendRecv is answered
    // SendOnly, and an offer of SendOnly is answered Inactive.
    return agreedDirection(localHold ? MediaDirection::SendOnly : MediaDirection::SendRecv, offered);
}

MediaDirection offerDirection(bool localHold, bool remoteHold)
{
    // Each hold removes one flow: ours stops receiving, theirs stops our sending, and both
    // together leave Inactive.
    if (localHold)
        return remoteHold ? MediaDirection::Inactive : MediaDirection::SendOnly;
    return remoteHold ? MediaDirection::RecvOnly : MediaDirection::SendRecv;
}

} // namespace kivo::sip
