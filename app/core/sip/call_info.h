#pragma once
// What the call engine tells the rest of App about its calls: immutable snapshots that the
// engine replaces whole on every change, so screens only ever compare values.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kivo::sip {

enum class CallDirection { incoming, outgoing };

// Phases are compared for equality only; their order means nothing.
enum class CallPhase { dialing, ringing, connecting, active, ended };

enum class TransferStatus { sending, done, failed };

// A blind transfer of a call.
struct CallTransfer {
    QString target; // exactly as the caller of transfer() gave it
    TransferStatus status = TransferStatus::sending;
    QDateTime at;   // when this status was set

    bool operator==(const CallTransfer&) const = default;
};

class CallInfo {
public:
    // Only the engine makes new snapshots, when it first learns of a call.
    struct Fields {
        QString id;
        std::optional<QString> sipCallId;
        int lineId = 0;
        std::optional<QString> ourNumber;
        bool continued = false;
        CallDirection direction = CallDirection::outgoing;
        QString remoteNumber;
        std::optional<QString> remoteName;
        CallPhase phase = CallPhase::dialing;
        bool muted = false;
        bool held = false;
        bool earlyMedia = false;
        std::optional<QDateTime> answeredAt;
        std::optional<QString> endReason;
        std::optional<CallTransfer> transfer;
    };
    CallInfo() = default;
    explicit CallInfo(Fields f) : m(std::move(f)) {}

    // The user agent's id of the call: the key every call operation takes.
    const QString& id() const { return m.id; }
    // The SIP Call-ID of the first INVITE; what the Kivo server knows the call by.
    const std::optional<QString>& sipCallId() const { return m.sipCallId; }
    int lineId() const { return m.lineId; }
    // Incoming calls: which of the user's numbers the caller dialled.
    const std::optional<QString>& ourNumber() const { return m.ourNumber; }
    // Placed to take over a call from another device.
    bool continued() const { return m.continued; }
    CallDirection direction() const { return m.direction; }
    const QString& remoteNumber() const { return m.remoteNumber; }
    const std::optional<QString>& remoteName() const { return m.remoteName; }
    CallPhase phase() const { return m.phase; }
    bool muted() const { return m.muted; }
    bool held() const { return m.held; }
    bool earlyMedia() const { return m.earlyMedia; }
    const std::optional<QDateTime>& answeredAt() const { return m.answeredAt; }
    const std::optional<QString>& endReason() const { return m.endReason; }
    const std::optional<CallTransfer>& transfer() const { return m.transfer; }

    // Each given value replaces its field; an absent one keeps the old value, so nothing can
    // be cleared this way. The identity of the call (id, Call-ID, line, our number, continued,
    // direction) never changes.
    struct Changes {
        std::optional<QDateTime> answeredAt = {};
        std::optional<bool> earlyMedia = {};
        std::optional<QString> endReason = {};
        std::optional<bool> held = {};
        std::optional<bool> muted = {};
        std::optional<CallPhase> phase = {};
        std::optional<QString> remoteName = {};
        std::optional<QString> remoteNumber = {};
        std::optional<CallTransfer> transfer = {};
    };
    CallInfo copyWith(const Changes& c) const;

    // The name when there is one, else the number.
    QString displayName() const;
    // Still ringing here: the test every part of the app uses to tell it from the live calls.
    bool isIncomingRinging() const { return m.direction == CallDirection::incoming && m.phase == CallPhase::ringing; }
    bool isEnded() const { return m.phase == CallPhase::ended; }

    bool operator==(const CallInfo& o) const;

private:
    Fields m;
};

// Why a new call may not start now. The names are also the words of the engine's log line.
enum class NewCallBlock { connecting, twoCalls };
QString blockName(NewCallBlock b);

// Live audio statistics of one call.
struct CallStats {
    std::optional<double> remoteLevel; // 0..1
    std::optional<double> localLevel;  // 0..1
    std::optional<double> roundTripMs;
    std::optional<double> jitterMs;
    qint64 packetsLost = 0;
    qint64 packetsReceived = 0;
    std::optional<double> fractionLost; // 0..1, as the far end reports it

    bool operator==(const CallStats&) const = default;
};

// Audio bytes of one call so far.
struct AudioBytes {
    qint64 received = 0;
    qint64 sent = 0;
    bool operator==(const AudioBytes&) const = default;
};

QString phaseName(CallPhase p);
QString directionName(CallDirection d);
QString transferStatusName(TransferStatus s);

} // namespace kivo::sip
