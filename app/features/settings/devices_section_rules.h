#pragma once
// What the signed-in devices part shows and allows, as plain rules: the platform tiles, each
// device's kind and activity, the notes the server's rules call for, which sign-out is on
// offer, why a device cannot be added, and the add-device sheet's countdown and its closing.
// Texts are English, except where a text joins a translated word and a time; the views
// translate them line by line.
#include "core/api/account_models.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace kivo::settings {

struct PlatformTile {
    QString name;
    QString icon; // the kit's icon name
    double share = 0.7; // of the tile the glyph fills
};
// Any platform code not known is a "Kivo Phone" on a desktop computer.
PlatformTile platformTile(const QString& code);
// The tile of the machine the app runs on.
inline constexpr const char* kThisMachinePlatform = "linux";

// "Mac · Kivo 1.0.0", or the platform name alone when the version is unknown.
QString deviceKind(const api::SignedInDevice& device);
// "Not used yet", "Active now" (seen less than three minutes ago, or in the future), else
// "Last active" and the time, each translated on its own.
QString deviceActivity(const api::SignedInDevice& device, const QDateTime& now);

// The notes on what the server allows, in order; empty when none applies.
QStringList deviceNotes(const api::SignedInDevices& devices, const QDateTime& now);
// How many other devices the "Sign Out" row may sign out (not managed, when allowed).
int othersToSignOut(const api::SignedInDevices& devices);
// Why "Add a device" cannot open its sheet now (an error toast), or none.
std::optional<QString> addRefusal(const api::SignedInDevices& devices);

// The details sheet of another device: its message lines and its one action, "Sign out of
// this device" (destructive) or "OK".
QStringList detailsLines(const api::SignedInDevice& device, const QDateTime& now);
bool detailsOffersSignOut(const api::SignedInDevices& devices, const api::SignedInDevice& device);
// The label of the choice that signs out the others.
QString signOutOthersLabel(int count);
QString signedOutOthersText(int count);

// "Expires in 4:05": whole minutes not padded, seconds two digits; none once expired.
std::optional<QString> expiresIn(const QDateTime& expiresAt, const QDateTime& now);
// The server the provisioning link names: the reply's when it is on the signed-in server's
// host, else the signed-in server, so a code never sends a new device elsewhere.
QString provisioningServer(const QString& replyServer, const QString& sessionServer);
// Its host, shown under the code.
QString provisioningHost(const QString& server);

// The first device of `fresh` whose id is not among `known`: the sheet closes on it.
std::optional<api::SignedInDevice> newDevice(const api::SignedInDevices& fresh, const QSet<QString>& known);

} // namespace kivo::settings
