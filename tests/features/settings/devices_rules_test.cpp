// The signed-in devices' rules: platform tiles, kinds and activity, the notes the server's
// rules call for, which sign-outs are offered, why a device cannot be added, the add-device
// countdown and the new device that closes the sheet.
#include "features/settings/devices_section_rules.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::settings;
using api::SignedInDevice;
using api::SignedInDevices;

namespace {

// Checks the devices page's texts, permissions and add-device decisions on device lists built by
// hand, without a server. Functions that depend on time receive this fixed noon as an argument
// instead of reading the clock, so the expected texts are exact: three minutes earlier prints
// 11:57, an hour later 13:00. device() makes a plain entry and the tests set only the fields they
// are about, then compare the returned texts, counts or optional refusals. Apart from this
// constant nothing is shared between tests.
const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 0));

// The version, address and both times stay unset, which is why such a device reads "Linux" and
// "Not used yet". Ids should differ within a list, as the known-device check goes by them.
SignedInDevice device(const QString& id, bool current = false, bool managed = false)
{
    SignedInDevice d;
    d.id = id;
    d.name = QStringLiteral("Device ") + id;
    d.platform = QStringLiteral("linux");
    d.current = current;
    d.managed = managed;
    return d;
}

} // namespace

TEST(DeviceTexts, PlatformTilesAndKinds)
{
    struct Row {
        const char* code;
        const char* name;
        const char* icon;
        double share;
    };
    // An empty code and an unknown one get the same fallback tile. It shares the desktop icon and
    // share with Linux and differs only in its name.
    const Row rows[] = {
        {"ios", "iPhone", "phone", 0.7},
        {"android", "Android", "phone", 0.7},
        {"macos", "Mac", "laptop", 0.78},
        {"windows", "Windows", "desktop", 0.7},
        {"linux", "Linux", "desktop", 0.7},
        {"web", "Web", "globe", 0.66},
        {"", "Kivo Phone", "desktop", 0.7},
        {"beos", "Kivo Phone", "desktop", 0.7},
    };
    for (const Row& r : rows) {
        const PlatformTile t = platformTile(QString::fromLatin1(r.code));
        EXPECT_EQ(t.name, r.name) << r.code;
        EXPECT_EQ(t.icon, r.icon) << r.code;
        EXPECT_DOUBLE_EQ(t.share, r.share) << r.code;
    }
    // The constant for this machine has to be a code the tile table knows, or the user's own
    // device would show the fallback name.
    EXPECT_EQ(platformTile(QString::fromLatin1(kThisMachinePlatform)).name, "Linux");

    SignedInDevice mac = device("1");
    mac.platform = QStringLiteral("macos");
    mac.appVersion = QStringLiteral("1.0.0");
    EXPECT_EQ(deviceKind(mac), "Mac · Kivo 1.0.0");
    // Without a version the separator and the app name go too, so no dangling "Kivo" is left
    // behind.
    mac.appVersion.clear();
    EXPECT_EQ(deviceKind(mac), "Mac");
}

TEST(DeviceTexts, ActivityByLastSeen)
{
    struct Row {
        std::optional<qint64> secondsAgo;
        QString text;
    };
    // Activity counts as current below 180 seconds: 179 is still active, 180 already prints the
    // time, noon less three minutes. A negative age must not print a time in the future, so it
    // counts as active. A full day back adds the day's name.
    const Row rows[] = {
        {std::nullopt, "Not used yet"},
        {0, "Active now"},
        {179, "Active now"},
        {-600, "Active now"}, // a clock ahead of ours
        {180, "Last active 11:57"},
        {3600 * 24, "Last active Yesterday · 12:00"},
    };
    for (const Row& r : rows) {
        SignedInDevice d = device("1");
        // The sign is turned round, so -600 puts the last activity ten minutes after kNow. An
        // empty value leaves the field unset, which is different from zero seconds ago.
        if (r.secondsAgo)
            d.lastSeenAt = kNow.addSecs(-*r.secondsAgo);
        EXPECT_EQ(deviceActivity(d, kNow), r.text) << r.secondsAgo.value_or(-1);
    }
}

TEST(DeviceRules, NotesSignOutsAndAddRefusals)
{
    // 13:00 is kNow plus the 3600 seconds that the rows marked later put into signOutOthersAt.
    const QString dayNote = QStringLiteral("To keep your account safe, this device can add devices and sign out "
                                           "your others once it has been signed in for a day (13:00).");
    const QString orgNote = QStringLiteral("Your organization signs devices out. Ask your administrator.");
    struct Row {
        const char* name;
        QList<SignedInDevice> devices;
        bool later; // may sign out others only from an hour on
        bool canAdd;
        bool canSignOut;
        qint64 limit;
        QStringList notes;
        int othersToSignOut;
        std::optional<QString> refusal;
    };
    // Of the two other devices only "a" can be signed out from here, since "b" is managed. The
    // expected count is therefore 1, while the limit note still counts all 3, this device
    // included.
    const QList<SignedInDevice> mixed{device("me", true), device("a"), device("b", false, true)};
    const QList<SignedInDevice> managedOnly{device("me", true), device("b", false, true)};
    // The day note appears only if waiting gains something: the right to add, or another device
    // that is not managed. The organization note needs another device in the list, so it is absent
    // when the user is alone. A limit of 0 brings no limit note. Being too new does not lower the
    // sign-out count, but losing canSignOut makes it 0. A refusal comes from the wait or from a
    // full limit, 3 of 3 but not 3 of 5; canAdd being false gives none by itself.
    const Row rows[] = {
        {"all allowed", mixed, false, true, true, 0, {}, 1, std::nullopt},
        {"too new, can add", mixed, true, true, true, 0, {dayNote}, 1,
            "This device can add others once it has been signed in for a day."},
        {"too new, only managed others, cannot add", managedOnly, true, false, true, 0, {}, 0,
            "This device can add others once it has been signed in for a day."},
        {"too new, only managed others, can add", managedOnly, true, true, true, 0, {dayNote}, 0,
            "This device can add others once it has been signed in for a day."},
        {"organisation signs out", mixed, false, false, false, 0, {orgNote}, 0, std::nullopt},
        {"organisation signs out, alone", {device("me", true)}, false, false, false, 0, {}, 0, std::nullopt},
        {"at the limit", {device("me", true), device("a"), device("b")}, false, true, true, 3,
            {"You can have up to 3 devices signed in (3 now)."}, 2,
            "You already have 3 devices, the most allowed. Sign one out first."},
        {"under the limit", mixed, false, true, true, 5, {"You can have up to 5 devices signed in (3 now)."}, 1, std::nullopt},
        {"every note", mixed, true, true, false, 4,
            {dayNote, orgNote, "You can have up to 4 devices signed in (3 now)."}, 0,
            "This device can add others once it has been signed in for a day."},
    };
    for (const Row& r : rows) {
        SignedInDevices all;
        all.devices = r.devices;
        // Left unset when there is no wait. addRefusal is given no current time, so in these rows
        // the presence of this value alone makes it refuse.
        if (r.later)
            all.signOutOthersAt = kNow.addSecs(3600);
        all.canAdd = r.canAdd;
        all.canSignOut = r.canSignOut;
        all.limit = r.limit;
        EXPECT_EQ(deviceNotes(all, kNow), r.notes) << r.name;
        EXPECT_EQ(othersToSignOut(all), r.othersToSignOut) << r.name;
        EXPECT_EQ(addRefusal(all), r.refusal) << r.name;
    }
}

TEST(DeviceRules, DetailsOfAnotherDevice)
{
    SignedInDevices all;
    all.canSignOut = true;
    SignedInDevice seen = device("a");
    seen.platform = QStringLiteral("web");
    seen.appVersion = QStringLiteral("2.1");
    seen.createdAt = kNow.addSecs(-3600);
    seen.lastSeenAt = kNow.addSecs(-60);
    seen.ip = QStringLiteral("10.0.0.7");
    // An hour before noon gives 11:00, and 60 seconds is inside the active limit. The address
    // joins the activity line instead of taking a line of its own.
    EXPECT_EQ(detailsLines(seen, kNow), QStringList({"Web · Kivo 2.1", "Signed in 11:00", "Active now · 10.0.0.7"}));
    EXPECT_TRUE(detailsOffersSignOut(all, seen));

    const SignedInDevice managed = device("b", false, true);
    // Unset fields leave no empty lines: with no sign-in time that line is dropped, and with no
    // address the activity stands alone. The managed note comes last.
    EXPECT_EQ(detailsLines(managed, kNow),
        QStringList({"Linux", "Not used yet", "Managed by your organization: only your administrator signs it out."}));
    EXPECT_FALSE(detailsOffersSignOut(all, managed));
    // Signing out needs both the account's permission and a device that is not managed. Here the
    // permission goes, so the same device that was offered above no longer is.
    all.canSignOut = false;
    EXPECT_FALSE(detailsOffersSignOut(all, seen));

    EXPECT_EQ(signOutOthersLabel(1), "Sign Out of the Other Device");
    EXPECT_EQ(signOutOthersLabel(4), "Sign Out of 4 Other Devices");
    EXPECT_EQ(signedOutOthersText(1), "Your other device is signed out.");
    EXPECT_EQ(signedOutOthersText(2), "Your other devices are signed out.");
}

TEST(AddDeviceSheet, CountdownUntilExpiry)
{
    struct Row {
        qint64 secondsLeft;
        std::optional<QString> text;
    };
    // Minutes are not padded but seconds are: 245 is 4 * 60 + 5, so 4:05. Zero still has a text;
    // expiry begins one second later, when the result is empty.
    const Row rows[] = {
        {245, "Expires in 4:05"},
        {600, "Expires in 10:00"},
        {59, "Expires in 0:59"},
        {0, "Expires in 0:00"},
        {-1, std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(expiresIn(kNow.addSecs(r.secondsLeft), kNow), r.text) << r.secondsLeft;
}

TEST(AddDeviceSheet, ClosesOnlyForADeviceNotKnownWhenItOpened)
{
    // Stands for the ids listed when the sheet opened; a device counts as new only if its id is
    // missing here.
    const QSet<QString> known{"me", "a"};
    struct Row {
        const char* name;
        QList<SignedInDevice> fresh;
        std::optional<QString> closesFor;
    };
    // A list that only shrinks does not close the sheet. With two new devices the list's order
    // decides: "m2" stands before "n", so it is the one named.
    const Row rows[] = {
        {"unchanged", {device("me", true), device("a")}, std::nullopt},
        {"one signed out", {device("me", true)}, std::nullopt},
        {"one new", {device("me", true), device("a"), device("n")}, "n"},
        {"two new, the first named", {device("m2"), device("me", true), device("n")}, "m2"},
    };
    for (const Row& r : rows) {
        SignedInDevices fresh;
        fresh.devices = r.fresh;
        const auto found = newDevice(fresh, known);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, r.closesFor) << r.name;
    }
}

TEST(AddDeviceSheet, ProvisioningServerStaysOnTheSignedInHost)
{
    struct Row {
        const char* reply;
        const char* session;
        const char* server;
        const char* host;
    };
    // The reply is used only when its host equals the session's, ignoring case; another port is
    // fine. A different host or an empty reply falls back to the session's address. The accepted
    // reply keeps its own spelling, capitals or missing scheme included.
    const Row rows[] = {
        {"https://pbx.example.com:8443", "https://pbx.example.com", "https://pbx.example.com:8443", "pbx.example.com"},
        {"https://PBX.example.com", "https://pbx.example.com", "https://PBX.example.com", "pbx.example.com"},
        {"https://evil.example.net", "https://pbx.example.com", "https://pbx.example.com", "pbx.example.com"},
        {"pbx.example.com", "https://pbx.example.com", "pbx.example.com", "pbx.example.com"},
        {"", "https://pbx.example.com", "https://pbx.example.com", "pbx.example.com"},
    };
    for (const Row& r : rows) {
        const QString server = provisioningServer(QString::fromLatin1(r.reply), QString::fromLatin1(r.session));
        EXPECT_EQ(server, r.server) << r.reply;
        // The host is read from the address chosen above, not from the reply. It comes without a
        // port and in lower case, and an address without a scheme must work too.
        EXPECT_EQ(provisioningHost(server), r.host) << r.reply;
    }
}
