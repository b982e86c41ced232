/*
 * Turns the JSON objects of the account area into plain value types, with the default for a
 * missing key given at the point where it is read. The device list is built from the single-device
 * reader, and current() and others() then split it by the `current` flag. Where a reply carries
 * the server's own time, expiry and waiting times are taken as a difference and added to the local
 * clock, so a wrong clock on this device does not shift them.
 */
#include "account_models.h"

#include "json_read.h"
#include "provisioning_link.h"

#include <algorithm>

namespace kivo::api {

using namespace Qt::Literals::StringLiterals;

namespace {

// A time in seconds that is only meaningful above 0.
std::optional<QDateTime> positiveTime(const QJsonObject& o, QLatin1StringView key)
{
    auto s = json::maybeTruncated(o, key);
    // Zero and negative values become none, so a caller can tell "not known" from a real date.
    if (!s || *s <= 0)
        return std::nullopt;
    return json::localTime(*s);
}

} // namespace

Voicemail Voicemail::fromJson(const QJsonObject& o)
{
    Voicemail v;
    v.id = json::text(o, "id"_L1);
    v.callerNumber = json::text(o, "callerNumber"_L1, {});
    v.callerName = json::text(o, "callerName"_L1, {});
    v.timestamp = json::localTime(json::truncated(o, "timestamp"_L1));
    v.duration = json::duration(o, "duration"_L1);
    // Only the exact text "new" counts; a missing or different status means not new.
    v.isNew = json::text(o, "status"_L1, {}) == "new"_L1;
    v.mailboxName = json::text(o, "mailboxName"_L1, {});
    v.mailbox = json::text(o, "mailbox"_L1, {});
    v.callId = json::text(o, "callId"_L1, {});
    // Uses the call id just read as its default, so this line has to stay below it.
    v.shareId = json::text(o, "shareId"_L1, v.callId);
    v.internal = json::boolean(o, "internal"_L1, false);
    v.callerLabel = json::text(o, "callerLabel"_L1, {});
    for (const QJsonObject& item : json::objects(o, "listenedBy"_L1, false)) {
        v.listenedBy.append({json::localTime(json::truncated(item, "at"_L1, 0)),
                             json::text(item, "name"_L1, {}), json::text(item, "username"_L1, {})});
    }
    return v;
}

PhoneCode PhoneCode::fromJson(const QJsonObject& o)
{
    PhoneCode c;
    c.code = json::text(o, "code"_L1);
    // Has to follow `code`, which is its default: code "*97" without a "dial" key gives "*97".
    c.dial = json::text(o, "dial"_L1, c.code);
    c.name = json::text(o, "name"_L1, {});
    c.description = json::text(o, "description"_L1, {});
    c.number = json::text(o, "number"_L1, {});
    c.label = json::text(o, "label"_L1, {});
    return c;
}

AddDeviceCode AddDeviceCode::fromJson(const QJsonObject& o, const QString& fallbackServer,
                                      const QDateTime& now)
{
    AddDeviceCode c;
    c.code = json::text(o, "code"_L1, {});
    const qint64 expires = json::truncated(o, "expiresAt"_L1, 0);
    // With the server's time only the remaining span counts: expiresAt 1000 and now 700 give 300
    // seconds after the local `now`. Without it the expiry is read as an absolute time.
    if (auto serverNow = json::maybeTruncated(o, "now"_L1))
        c.expiresAt = now.addSecs(expires - *serverNow);
    else
        c.expiresAt = json::localTime(expires);
    // An empty text is treated like a missing key, which a default in the call alone would not
    // cover.
    const QString server = json::text(o, "server"_L1, {});
    c.server = server.isEmpty() ? fallbackServer : server;
    return c;
}

QString AddDeviceCode::link() const { return ProvisioningLink{server, code}.toText(); }

SignedInDevice SignedInDevice::fromJson(const QJsonObject& o)
{
    SignedInDevice d;
    d.id = json::text(o, "id"_L1, {});
    d.name = json::text(o, "name"_L1, {});
    d.platform = json::text(o, "platform"_L1, {});
    d.appVersion = json::text(o, "appVersion"_L1, {});
    d.ip = json::text(o, "ip"_L1, {});
    d.createdAt = positiveTime(o, "createdAt"_L1);
    d.lastSeenAt = positiveTime(o, "lastSeenAt"_L1);
    d.current = json::boolean(o, "current"_L1, false);
    d.managed = json::boolean(o, "managed"_L1, false);
    return d;
}

SignedInDevices SignedInDevices::fromJson(const QJsonObject& o, const QDateTime& now)
{
    SignedInDevices s;
    for (const QJsonObject& item : json::objectsOnly(o, "devices"_L1))
        s.devices.append(SignedInDevice::fromJson(item));
    // Either key of another kind than a number means no waiting time, not a broken answer.
    const QJsonValue at = o.value("signOutOthersAt"_L1);
    const QJsonValue serverNow = o.value("now"_L1);
    if (at.isDouble() && serverNow.isDouble()) {
        const qint64 wait = *json::clampedNumber(at) - *json::clampedNumber(serverNow);
        // For example, 5000 against a server time of 4400 gives 600 seconds from the local `now`.
        // A moment that has already come leaves the field empty, and a very long wait is cut to
        // longestDuration.
        if (wait >= 1)
            s.signOutOthersAt = now.addSecs(std::min(wait, json::longestDuration));
    }
    s.canAdd = json::boolean(o, "canAdd"_L1, false);
    // Unlike canAdd this defaults to true, so a reply without either key permits signing out but
    // not adding.
    s.canSignOut = json::boolean(o, "canSignOut"_L1, true);
    s.limit = json::integer(o, "limit"_L1, 0);
    return s;
}

std::optional<SignedInDevice> SignedInDevices::current() const
{
    // The first flagged device wins; an empty list or one without a flag gives none.
    for (const SignedInDevice& d : devices) {
        if (d.current)
            return d;
    }
    return std::nullopt;
}

QList<SignedInDevice> SignedInDevices::others() const
{
    QList<SignedInDevice> out;
    // Keeps the server's order. With no device flagged this is the whole list; with two flagged,
    // both are left out although current() returns just the first.
    for (const SignedInDevice& d : devices) {
        if (!d.current)
            out.append(d);
    }
    return out;
}

} // namespace kivo::api
