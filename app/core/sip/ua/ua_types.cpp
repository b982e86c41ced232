/*
 * Turns status codes and enum values into the words that events and logs carry. The functions keep
 * no state, and each has a fallback, so an unlisted value still gives a usable text. causeOf joins
 * the code, our cause word and the far end's phrase into one Cause.
 */
#include "ua_types.h"

namespace kivo::sip {

// Exact codes are tried first, then the 3xx range, so 302 gives Redirected and an unlisted 500
// gives SipFailureCode. It is meant for failures: a 200 would also end up as SipFailureCode.
QString causeWordForStatus(int code)
{
    switch (code) {
    case 486: case 600: return causes::Busy;
    case 403: case 603: return causes::Rejected;
    case 404: case 604: return causes::NotFound;
    case 480: case 410: case 408: case 430: return causes::Unavailable;
    case 484: case 424: return causes::AddressIncomplete;
    case 487: return causes::Canceled;
    case 401: case 407: return causes::AuthenticationError;
    case 481: return causes::DialogError;
    default: break;
    }
    if (code >= 300 && code < 400)
        return causes::Redirected;
    return causes::SipFailureCode;
}

QByteArray reasonPhraseFor(int code)
{
    switch (code) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 480: return "Temporarily Unavailable";
    case 486: return "Busy Here";
    case 487: return "Request Terminated";
    case 488: return "Not Acceptable Here";
    case 491: return "Request Pending";
    case 500: return "Server Internal Error";
    case 600: return "Busy Everywhere";
    case 603: return "Decline";
    default: break;
    }
    // Unlisted codes get a phrase by range: 415 gives "Client Error", 503 "Server Error" and 606
    // "Global Failure".
    return code < 500 ? "Client Error" : code < 600 ? "Server Error" : "Global Failure";
}

Cause causeOf(const SipMessage& response)
{
    // The phrase is the far end's own text and may be empty or in any wording, so decisions should
    // rest on the code or the cause word.
    return Cause{response.statusCode, causeWordForStatus(response.statusCode),
        QString::fromUtf8(response.reasonPhrase)};
}

QString stateName(TransportState s)
{
    // There is no default label, so a compiler that checks enum switches can point out a state
    // added later. Until it gets a case, it reads as "NONE".
    switch (s) {
    case TransportState::Connecting: return QStringLiteral("CONNECTING");
    case TransportState::Connected: return QStringLiteral("CONNECTED");
    case TransportState::Disconnected: return QStringLiteral("DISCONNECTED");
    case TransportState::None: break;
    }
    return QStringLiteral("NONE");
}

QString stateName(RegistrationState s)
{
    switch (s) {
    case RegistrationState::Registered: return QStringLiteral("REGISTERED");
    case RegistrationState::Unregistered: return QStringLiteral("UNREGISTERED");
    case RegistrationState::RegistrationFailed: return QStringLiteral("REGISTRATION_FAILED");
    case RegistrationState::None: break;
    }
    return QStringLiteral("NONE");
}

QString kindName(CallEventKind k)
{
    // Hold and Unhold, like Muted and Unmuted, are separate kinds with separate names; who caused
    // them is in the event's originator, not in this text.
    switch (k) {
    case CallEventKind::CallInitiation: return QStringLiteral("CALL_INITIATION");
    case CallEventKind::Connecting: return QStringLiteral("CONNECTING");
    case CallEventKind::Progress: return QStringLiteral("PROGRESS");
    case CallEventKind::Accepted: return QStringLiteral("ACCEPTED");
    case CallEventKind::Confirmed: return QStringLiteral("CONFIRMED");
    case CallEventKind::Stream: return QStringLiteral("STREAM");
    case CallEventKind::Hold: return QStringLiteral("HOLD");
    case CallEventKind::Unhold: return QStringLiteral("UNHOLD");
    case CallEventKind::Muted: return QStringLiteral("MUTED");
    case CallEventKind::Unmuted: return QStringLiteral("UNMUTED");
    case CallEventKind::Refer: return QStringLiteral("REFER");
    case CallEventKind::Ended: return QStringLiteral("ENDED");
    case CallEventKind::Failed: return QStringLiteral("FAILED");
    case CallEventKind::None: break;
    }
    return QStringLiteral("NONE");
}

} // namespace kivo::sip
