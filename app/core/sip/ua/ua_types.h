#pragma once
// What a user agent reports and how it is configured.
#include "media_session.h"
#include "sip_message.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <optional>

namespace kivo::sip {

enum class TransportState { None, Connecting, Connected, Disconnected };
enum class RegistrationState { None, Registered, Unregistered, RegistrationFailed };
enum class CallEventKind {
    None, CallInitiation, Connecting, Progress, Accepted, Confirmed, Stream, Hold, Unhold, Muted,
    Unmuted, Refer, Ended, Failed,
};
// Local: this side did it (hang-up, cancel, hold). Remote: the far end did. System: the user
// agent itself (a transaction timed out, the connection broke, the no-answer timer fired).
enum class Originator { Local, Remote, System };
// How a re-offer (hold, resume) is sent inside a dialog.
enum class OfferMethod { ReInvite, Update };

// Why something failed or ended. Any part may be missing.
struct Cause {
    std::optional<int> statusCode;
    QString causeWord;    // one of the words in namespace causes
    QString reasonPhrase; // as the far end wrote it, or ours
    bool isEmpty() const { return !statusCode && causeWord.isEmpty() && reasonPhrase.isEmpty(); }
};

namespace causes {
inline const QString Busy = QStringLiteral("Busy");
inline const QString Rejected = QStringLiteral("Rejected");
inline const QString NotFound = QStringLiteral("Not Found");
inline const QString Unavailable = QStringLiteral("Unavailable");
inline const QString AddressIncomplete = QStringLiteral("Address Incomplete");
inline const QString NoAnswer = QStringLiteral("No Answer");
inline const QString RequestTimeout = QStringLiteral("Request Timeout");
inline const QString Canceled = QStringLiteral("Canceled");
inline const QString Bye = QStringLiteral("BYE");
inline const QString Terminated = QStringLiteral("Terminated");
inline const QString Redirected = QStringLiteral("Redirected");
inline const QString AuthenticationError = QStringLiteral("Authentication Error");
inline const QString ConnectionError = QStringLiteral("Connection Error");
inline const QString DialogError = QStringLiteral("Dialog Error");
inline const QString MediaError = QStringLiteral("Media Error");
inline const QString NoAck = QStringLiteral("No ACK");
inline const QString SipFailureCode = QStringLiteral("SIP Failure Code");
} // namespace causes

// The cause word of a final failure answer ("Busy" for 486 and 600 ...).
QString causeWordForStatus(int code);
Cause causeOf(const SipMessage& response);
// The reason phrase we send with a status code of ours.
QByteArray reasonPhraseFor(int code);

struct TransportEvent {
    TransportState state = TransportState::None;
    Cause cause;
};

struct RegistrationEvent {
    RegistrationState state = RegistrationState::None;
    Cause cause;
};

struct CallEvent {
    CallEventKind kind = CallEventKind::None;
    Originator originator = Originator::Local;
    Cause cause;
    // The message that caused the event when there is one: the 18x of PROGRESS, the incoming
    // INVITE of CALL_INITIATION, the CANCEL or BYE that ended the call, the final answer of a
    // failure.
    std::optional<SipMessage> message;
};

// Upper-case names as the engine logs them: "CONNECTED", "REGISTRATION_FAILED", "CALL_INITIATION".
QString stateName(TransportState s);
QString stateName(RegistrationState s);
QString kindName(CallEventKind k);

struct UaSettings {
    QUrl webSocketUrl;        // wss://, or ws:// to a loopback address only
    QString uri;              // own SIP URI, "sip:user@domain"
    QString authorizationUser;
    QString password;
    QString displayName;
    QString userAgent = QStringLiteral("Kivo Phone");
    bool registerOnStart = true;
    int registerExpires = 300;  // seconds asked of the registrar
    int recoveryMinMs = 2000;   // WebSocket recovery grows from this ...
    int recoveryMaxMs = 30000;  // ... to this
    int pingIntervalMs = 30000; // a WebSocket ping finds dead links
    int t1Ms = 500;             // RFC 3261 T1; timers B, F and H are 64 x T1
    int noAnswerTimeoutMs = 60000;
    int unregisterTimeoutMs = 4000;
    bool acceptTransfers = true; // answer an incoming REFER by calling its target
    QString extraCaFile;         // tests only: one more trusted CA for wss://
};

struct CallOptions {
    MediaOptions media;
    QList<QPair<QString, QString>> extraHeaders; // checked before anything is sent
};

} // namespace kivo::sip
