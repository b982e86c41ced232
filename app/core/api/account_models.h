#pragma once
// Voicemail messages, the organisation's service codes, and the account's devices.
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace kivo::api {

struct VoicemailListen {
    QDateTime at;
    QString name;
    QString username;
};

struct Voicemail {
    QString id;
    QString callerNumber;
    QString callerName;
    QDateTime timestamp;
    std::chrono::seconds duration{0};
    bool isNew = false;
    QString mailboxName;
    QString mailbox;
    QString callId;
    QString shareId; // "shareId", else "callId"
    bool internal = false;
    QString callerLabel;
    QList<VoicemailListen> listenedBy;

    static Voicemail fromJson(const QJsonObject& o);
};

struct PhoneCode {
    QString code;
    QString dial; // the code itself when the server gives nothing else
    QString name;
    QString description;
    QString number;
    QString label;

    static PhoneCode fromJson(const QJsonObject& o);
};

struct AddDeviceCode {
    QString code;
    QDateTime expiresAt;
    QString server;

    // `fallbackServer` is the server of the client that asked; `now` is this device's clock.
    static AddDeviceCode fromJson(const QJsonObject& o, const QString& fallbackServer,
                                  const QDateTime& now = QDateTime::currentDateTime());
    // The provisioning link that carries this code.
    QString link() const;
};

struct SignedInDevice {
    QString id;
    QString name;
    QString platform;
    QString appVersion;
    QString ip;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> lastSeenAt;
    bool current = false;
    bool managed = false;

    static SignedInDevice fromJson(const QJsonObject& o);
};

struct SignedInDevices {
    QList<SignedInDevice> devices;
    // From when this device may add devices and sign out the others; none: now.
    std::optional<QDateTime> signOutOthersAt;
    bool canAdd = false;
    bool canSignOut = true;
    qint64 limit = 0; // 0: no stated limit

    static SignedInDevices fromJson(const QJsonObject& o,
                                    const QDateTime& now = QDateTime::currentDateTime());
    std::optional<SignedInDevice> current() const;
    QList<SignedInDevice> others() const;
};

} // namespace kivo::api
