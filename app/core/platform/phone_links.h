#pragma once
// Phone links (tel:, callto:, sip:) that other applications open with Kivo, and whether Kivo is
// the desktop's handler of them. The host keeps links that arrive before App listens and hands
// them over when App says it is ready.
#include "core/channel/binary_messenger.h"

#include <QString>
#include <functional>
#include <optional>

namespace kivo::platform {

// Where phone links are handled at all (this desktop build).
inline constexpr bool supportsPhoneLinks = true;

// The dial target of a link: a phone number (digits, an optional leading "+", "*" and "#", with
// blanks and the usual separators taken out) or a SIP address "sip:user@host[:port]". A link
// that yields neither, or whose escapes do not decode, gives none.
//
// Links come from any web page or document, so a SIP address is taken only in its strict form:
// no control or formatting characters, no blanks, quotes or angle brackets, one "@", a host
// name or bracketed address, at most 256 characters in all.
std::optional<QString> numberFromLink(const QString& link);

// A target with a service-code character ("*" or "#"), which could change settings on the phone
// system (forwarding, greetings, taking over a call): such a target is never dialled by a link,
// only put on the dial pad for the user to call.
bool holdsServiceCode(const QString& target);

namespace PhoneLinks {
// Installs the handler of "open" on kivo/links, then tells the host App is ready and takes the
// links that waited. Every link that gives a target goes to `onTarget`, in arrival order; the
// others are logged and dropped.
void listen(channel::BinaryMessenger* messenger, std::function<void(const QString& target)> onTarget);
} // namespace PhoneLinks

namespace DefaultPhoneApp {
// Whether Kivo opens tel: links; false when the host does not say.
void isDefault(channel::BinaryMessenger* messenger, std::function<void(bool)> done);
// Asks the desktop to open tel:, callto: and sip: links with Kivo; answers as isDefault after.
void makeDefault(channel::BinaryMessenger* messenger, std::function<void(bool)> done);
} // namespace DefaultPhoneApp

} // namespace kivo::platform
