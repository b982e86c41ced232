#pragma once
// The combined registration status of all lines, as the call engine publishes it.
#include <QMap>
#include <QString>
#include <optional>

namespace kivo::sip {

// The declaration order matters: folding lines keeps the value latest in this order.
enum class TransportStatus { disconnected, connecting, connected };
enum class RegistrationStatus { unregistered, registering, registered, failed };

struct SipStatus {
    TransportStatus transport = TransportStatus::disconnected;
    RegistrationStatus registration = RegistrationStatus::unregistered;
    std::optional<QString> error; // absent whenever registration is registered
    QMap<int, RegistrationStatus> lines;

    bool operator==(const SipStatus&) const = default;
};

} // namespace kivo::sip
