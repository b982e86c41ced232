#pragma once
// The Connection page as plain rules: the status row's words, the server row's address and the
// log row's count.
#include "core/data/server_link.h"
#include "core/sip/sip_status.h"

#include <QString>

namespace kivo::settings {

// English; the view translates them.
QString registrationText(sip::RegistrationStatus status);
// The engine's error, shown only while the lines are not registered.
QString registrationSubtitle(const sip::SipStatus& status);

// The status row over both of the app's links: the lines' registration, except while the Kivo
// server cannot be reached, which the row then says with why; "Connected" would speak of the
// lines alone while nothing of the server's data can be had.
struct StatusRow {
    QString value;
    QString subtitle;
    bool operator==(const StatusRow&) const = default;
};
StatusRow statusRow(const sip::SipStatus& status, const data::ServerLink& server);
// The server address as a user types it on the connect screen to reach that same server: the
// host with its port unless the port is the scheme's own, behind "http://" for a plain-http
// server (the connect screen puts https in front of a bare address). Any other scheme (the
// SIP WebSocket of a session without a Kivo server) gives the host and port alone. Empty when
// the address does not read as a URI with a host.
QString typedServerAddress(const QString& address);
QString logCountText(int lines);

} // namespace kivo::settings
