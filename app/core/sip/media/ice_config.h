#pragma once
// Turns the account's ICE servers into the URIs webrtcbin takes: one "stun://host:port" and any
// number of "turn(s)://user:password@host:port[?transport=...]".
#include "core/sip/ua/media_session.h"

#include <QString>
#include <QStringList>

namespace kivo::media {

struct IceUris {
    QString stun;      // empty when none; webrtcbin takes only one
    QStringList turn;  // credentials percent-encoded into the user-info part
    QStringList ignored; // URLs we cannot use (unknown scheme, STUN over TLS, TURN without
                         // credentials); each is logged
};

IceUris iceUris(const QList<sip::IceServer>& servers);

} // namespace kivo::media
