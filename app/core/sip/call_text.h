#pragma once
// The engine's readers of outside text (SIP headers, dialled numbers) and its small text rules.
// Pure functions, so each rule is tested as a table.
#include "core/sip/call_info.h"
#include "core/sip/sip_account.h"
#include "core/sip/ua/media_session.h"
#include "core/sip/ua/ua_types.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace kivo::sip::text {

// "<code> <reason phrase or cause word>", the phrase or word alone without a code, or none.
std::optional<QString> causeText(const Cause& cause);

struct AssertedIdentity {
    std::optional<QString> name;
    QString number;
    bool operator==(const AssertedIdentity&) const = default;
};
// A P-Asserted-Identity value: display name (quoted or not) and the user part of a sip, sips or
// tel URI, percent-decoded.
std::optional<AssertedIdentity> parseAssertedIdentity(const QString& value);

// Drops a "*" or "#" with one to three digits in front of a complete national number.
QString stripAliasPrefix(const QString& number);

// The dialled number of X-Kivo-Line, when it looks like one.
std::optional<QString> kivoLine(const QStringList& values);
// Seconds the call has already been talking elsewhere (X-Kivo-Elapsed), 1 to 86400.
std::optional<int> kivoElapsed(const QStringList& values);

// The far end's CANCEL says the call was completed elsewhere (Reason: SIP;cause=200).
bool completedElsewhere(const QStringList& reasonValues);

// A phone-system call ID (nine to twelve digits, a point, one to nine digits), never dialled.
bool isCallId(const QString& number);

// A target as it is dialled: unchanged when it is already a SIP address, else sip:<n>@<domain>.
QString dialAddress(const QString& target, const QString& domain);

// A server address as the log shows it: without the user name and password an address may
// carry ("wss://user:secret@host/ws" becomes "wss://host/ws").
QString loggedAddress(const QString& url);

// What an incoming transfer asked for and what became of it, as the engine log tells it: the
// address it will call, or the far end's Refer-To (escaped where it is not printable ASCII, cut
// short) with why it was refused. `refusal` is the user agent's answer when it refused.
QString incomingTransferLine(const QByteArray& referTo, const SipAccount& line, const Cause& refusal);

// The media options of a line: its ICE servers, relay only when any of them is a TURN server.
MediaOptions mediaOptions(const SipAccount& account);

// The call to show first: a live call (the focused one unless it is held while another is not),
// else one that rings here, else the focused one, else the first.
std::optional<qsizetype> shownCall(const QList<CallInfo>& calls, const QString& focusedId);

} // namespace kivo::sip::text
