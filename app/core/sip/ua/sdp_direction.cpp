#include "sdp_direction.h"

#include <QList>

namespace kivo::sip {

namespace {

std::optional<MediaDirection> directionOf(const QByteArray& line)
{
    if (line == "a=sendrecv")
        return MediaDirection::SendRecv;
    if (line == "a=sendonly")
        return MediaDirection::SendOnly;
    if (line == "a=recvonly")
        return MediaDirection::RecvOnly;
    if (line == "a=inactive")
        return MediaDirection::Inactive;
    return std::nullopt;
}

} // namespace

bool hasSdp(const SipMessage& m)
{
    return !m.body.isEmpty() && m.header("Content-Type").trimmed().toLower().startsWith("application/sdp");
}

MediaDirection sdpDirection(const QByteArray& sdp)
{
    std::optional<MediaDirection> session, audio;
    bool inAudio = false, seenMedia = false;
    for (QByteArray line : sdp.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("m=")) {
            if (seenMedia && inAudio)
                break; // only the first audio section counts
            seenMedia = true;
            inAudio = line.startsWith("m=audio");
            continue;
        }
        auto d = directionOf(line);
        if (!d)
            continue;
        if (!seenMedia)
            session = d;
        else if (inAudio && !audio)
            audio = d;
    }
    return audio.value_or(session.value_or(MediaDirection::SendRecv));
}

MediaDirection answerDirection(MediaDirection offered, bool localHold)
{
    switch (offered) {
    case MediaDirection::SendRecv:
        return localHold ? MediaDirection::SendOnly : MediaDirection::SendRecv;
    case MediaDirection::SendOnly:
        return localHold ? MediaDirection::Inactive : MediaDirection::RecvOnly;
    case MediaDirection::RecvOnly:
        return MediaDirection::SendOnly;
    case MediaDirection::Inactive:
        break;
    }
    return MediaDirection::Inactive;
}

MediaDirection offerDirection(bool localHold, bool remoteHold)
{
    if (localHold)
        return remoteHold ? MediaDirection::Inactive : MediaDirection::SendOnly;
    return remoteHold ? MediaDirection::RecvOnly : MediaDirection::SendRecv;
}

} // namespace kivo::sip
