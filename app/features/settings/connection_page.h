#pragma once
// The Connection page as plain rules: the status row's words, the server row's host and the
// log row's count.
#include "core/sip/sip_status.h"

#include <QString>

namespace kivo::settings {

// English; the view translates them.
QString registrationText(sip::RegistrationStatus status);
// The engine's error, shown only while the lines are not registered.
QString registrationSubtitle(const sip::SipStatus& status);
// The host of the server address read as a URI; empty when it does not read as one.
QString serverHost(const QString& address);
QString logCountText(int lines);

} // namespace kivo::settings
