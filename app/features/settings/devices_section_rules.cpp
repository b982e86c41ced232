/*
 * Turns the account's device list into the texts, counts and yes/no answers that the devices views
 * show. The functions keep no state and take the current time as an argument where they need it.
 * They build on each other: deviceKind takes its name from platformTile, detailsLines joins
 * deviceKind and deviceActivity, and provisioningServer compares two results of provisioningHost.
 * othersToSignOut and detailsOffersSignOut apply the same test, the right to sign out and a device
 * that is not managed, and have to change together.
 */
#include "devices_section_rules.h"

#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"

#include <QUrl>
#include <algorithm>

namespace kivo::settings {

PlatformTile platformTile(const QString& code)
{
    if (code == u"ios")
        return {QStringLiteral("iPhone"), QStringLiteral("phone"), 0.7};
    if (code == u"android")
        return {QStringLiteral("Android"), QStringLiteral("phone"), 0.7};
    if (code == u"macos")
        return {QStringLiteral("Mac"), QStringLiteral("laptop"), 0.78};
    if (code == u"windows")
        return {QStringLiteral("Windows"), QStringLiteral("desktop"), 0.7};
    if (code == u"linux")
        return {QStringLiteral("Linux"), QStringLiteral("desktop"), 0.7};
    if (code == u"web")
        return {QStringLiteral("Web"), QStringLiteral("globe"), 0.66};
    return {QStringLiteral("Kivo Phone"), QStringLiteral("desktop"), 0.7};
}

QString deviceKind(const api::SignedInDevice& device)
{
    const QString name = platformTile(device.platform).name;
    return device.appVersion.isEmpty() ? name : name + QStringLiteral(" · Kivo ") + device.appVersion;
}

QString deviceActivity(const api::SignedInDevice& device, const QDateTime& now)
{
    if (!device.lastSeenAt)
        return QStringLiteral("Not used yet");
    // Whole seconds count: 179 still reads as active, 180 moves on to the dated text.
    if (device.lastSeenAt->secsTo(now) < 180)
        return QStringLiteral("Active now");
    return l10n::tr(QStringLiteral("Last active")) + u' ' + l10n::tr(l10n::formatWhen(*device.lastSeenAt, now));
}

QStringList deviceNotes(const api::SignedInDevices& devices, const QDateTime& now)
{
    const QList<api::SignedInDevice> others = devices.others();
    const bool unmanagedOther = std::any_of(others.begin(), others.end(), [](const auto& d) { return !d.managed; });
    QStringList notes;
    // The waiting note appears only if the wait holds something back: adding a device, or signing
    // out at least one unmanaged other. With managed others alone and no right to add, it is left
    // out.
    if (devices.signOutOthersAt && (devices.canAdd || (devices.canSignOut && unmanagedOther)))
        notes << QStringLiteral("To keep your account safe, this device can add devices and sign out your others "
                                "once it has been signed in for a day (%1).")
                     .arg(l10n::formatWhen(*devices.signOutOthersAt, now));
    if (!devices.canSignOut && !others.isEmpty())
        notes << QStringLiteral("Your organization signs devices out. Ask your administrator.");
    // A limit of zero or less means no cap, here and in addRefusal, so no count is shown.
    if (devices.limit > 0)
        notes << QStringLiteral("You can have up to %1 devices signed in (%2 now).").arg(devices.limit).arg(devices.devices.size());
    return notes;
}

int othersToSignOut(const api::SignedInDevices& devices)
{
    if (!devices.canSignOut)
        return 0;
    const QList<api::SignedInDevice> others = devices.others();
    return int(std::count_if(others.begin(), others.end(), [](const auto& d) { return !d.managed; }));
}

std::optional<QString> addRefusal(const api::SignedInDevices& devices)
{
    // A device that is still waiting gets this answer even when the limit is reached as well.
    if (devices.signOutOthersAt)
        return QStringLiteral("This device can add others once it has been signed in for a day.");
    // With a limit of 5, five signed-in devices already refuse the next one; a list that is over
    // the limit refuses too.
    if (devices.limit > 0 && devices.devices.size() >= devices.limit)
        return QStringLiteral("You already have %1 devices, the most allowed. Sign one out first.").arg(devices.devices.size());
    return std::nullopt;
}

// The kind and the activity are there for every device, so the list has at least two lines; the
// sign-in time goes between them and the managed notice comes last.
QStringList detailsLines(const api::SignedInDevice& device, const QDateTime& now)
{
    QStringList lines{deviceKind(device)};
    if (device.createdAt)
        lines << l10n::tr(QStringLiteral("Signed in")) + u' ' + l10n::tr(l10n::formatWhen(*device.createdAt, now));
    QString activity = deviceActivity(device, now);
    if (!device.ip.isEmpty())
        activity += QStringLiteral(" · ") + device.ip;
    lines << activity;
    if (device.managed)
        lines << QStringLiteral("Managed by your organization: only your administrator signs it out.");
    return lines;
}

bool detailsOffersSignOut(const api::SignedInDevices& devices, const api::SignedInDevice& device)
{
    return devices.canSignOut && !device.managed;
}

QString signOutOthersLabel(int count)
{
    return count == 1 ? QStringLiteral("Sign Out of the Other Device") : QStringLiteral("Sign Out of %1 Other Devices").arg(count);
}

QString signedOutOthersText(int count)
{
    return count == 1 ? QStringLiteral("Your other device is signed out.") : QStringLiteral("Your other devices are signed out.");
}

// With 245 seconds left the text ends in 4:05, and the very moment of expiry still gives 0:00. An
// invalid expiry gives none, like one that has passed.
std::optional<QString> expiresIn(const QDateTime& expiresAt, const QDateTime& now)
{
    const qint64 left = now.secsTo(expiresAt);
    if (!expiresAt.isValid() || expiresAt < now)
        return std::nullopt;
    return QStringLiteral("Expires in %1:%2").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0'));
}

QString provisioningHost(const QString& server)
{
    // fromUserInput supplies a scheme for a bare host name, which would otherwise be read as a
    // path. Text that yields no host comes back unchanged, so there is still something to show and
    // compare.
    const QUrl url = QUrl::fromUserInput(server);
    return url.host().isEmpty() ? server : url.host();
}

QString provisioningServer(const QString& replyServer, const QString& sessionServer)
{
    if (replyServer.isEmpty())
        return sessionServer;
    // Only the hosts are compared, ignoring case, so a reply with another port or scheme on the
    // same host is kept as it stands.
    return provisioningHost(replyServer).compare(provisioningHost(sessionServer), Qt::CaseInsensitive) == 0 ? replyServer : sessionServer;
}

std::optional<api::SignedInDevice> newDevice(const api::SignedInDevices& fresh, const QSet<QString>& known)
{
    for (const api::SignedInDevice& d : fresh.devices) {
        // Ids alone decide, so a renamed device is not new. With an empty known set the first
        // listed device would count as new, which AddDeviceModel::devicesChanged prevents by
        // waiting for ids.
        if (!known.contains(d.id))
            return d;
    }
    return std::nullopt;
}

} // namespace kivo::settings
