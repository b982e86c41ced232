// The signed-in devices against the local Kivo server: the list and its sign-outs, and the
// add-device sheet's code with its countdown and QR code, closing when a device signs in
// with that code.
#include "../../core/data/provider_test_support.h"
#include "core/data/data_providers.h"
#include "features/settings/devices_section.h"
#include "features/settings/devices_section_qr.h"
#include "features/settings/devices_section_sheet.h"
#include "installed.h"
#include "wait.h"

#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::settings;
using namespace kivo::testing;
using namespace std::chrono_literals;

namespace {

// Runs the devices list and the add-device sheet against a real server process that is started
// once and shared by the suite. SetUp resets it and signs in a new fixture, so a test does not
// depend on what an earlier one left behind. signInAnother talks to the server directly and then
// raises "devices" on the fixture, which brings the models up to date. Server answers arrive later
// and are awaited; countdowns move only when a test advances the fixture's clock and flushes. The
// QR test at the end needs none of this.
class DevicesAgainstServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A failed start is kept as text instead of being asserted here, so SetUp can report it
        // for the tests that depend on the server.
        m_server = new KivoServerProcess();
        if (!m_server->start())
            m_failure = m_server->failure();
    }
    static void TearDownTestSuite()
    {
        delete m_server;
        m_server = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running against a server that is not
        // there.
        ASSERT_TRUE(m_failure.isEmpty()) << m_failure.toStdString();
        // The reset comes before the sign-in, so the session belongs to the state the test starts
        // from.
        m_server->reset();
        f.signIn(m_server->address(), m_server->signIn());
        m_keep = f.c.keepAlive(data::signedInDevicesProvider);
    }
    // Another device signs in; the server tells the account's devices.
    void signInAnother(const QString& name, const QString& code = {})
    {
        // A code already stands for the account, so that body carries no user or password. Without
        // a code the device signs in with the password, at the other path.
        const QJsonObject body = code.isEmpty()
            ? QJsonObject{{"username", m_server->user()}, {"password", m_server->password()}, {"deviceName", name}, {"platform", "android"}}
            : QJsonObject{{"code", code}, {"deviceName", name}, {"platform", "android"}};
        const auto reply = m_server->request("POST", code.isEmpty() ? "/api/phone/login" : "/api/phone/provision",
            QJsonDocument(body).toJson(), {{"Content-Type", "application/json"}});
        // This leaves only the helper on failure, not the calling test, and the change below is
        // then not raised.
        ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
        f.raise(QStringLiteral("devices"));
    }

    ProviderFixture f;
    // Declared after the fixture so that it is destroyed first, while the container it came from
    // still exists.
    state::Subscription m_keep;
    static inline KivoServerProcess* m_server = nullptr;
    static inline QString m_failure;
};

} // namespace

TEST_F(DevicesAgainstServer, ListsOthersAndSignsThemOut)
{
    signInAnother(QStringLiteral("Phone A"));
    signInAnother(QStringLiteral("Phone B"));
    DevicesModel model(&f.c);
    // Set up before any sign-out, so the counts below include the toast that announces the start.
    QSignalSpy toasts(&model, &DevicesModel::toast);
    // The sample account's desk phone is managed by the organisation: listed, never signed out here.
    KIVO_WAIT_EQ(model.others().size(), 3);
    EXPECT_TRUE(model.listed());
    // Three others are listed, but the managed desk phone does not count, which leaves the two
    // phones.
    EXPECT_EQ(model.othersToSignOut(), 2);
    const QVariantMap desk = model.others()[0].toMap();
    EXPECT_EQ(desk.value("subtitle").toString(), "Kivo Phone\nManaged by your organization");
    EXPECT_TRUE(desk.value("managed").toBool());
    EXPECT_FALSE(model.details(desk.value("id").toString()).value("signOut").toBool());
    const QVariantMap phone = model.others()[1].toMap();
    EXPECT_EQ(phone.value("name").toString(), "Phone A");
    EXPECT_EQ(phone.value("icon").toString(), "phone");
    // The server's clock stands months before the test's, so it was last seen long ago.
    EXPECT_TRUE(phone.value("subtitle").toString().startsWith("Android · Kivo 1.0.0\nLast active "))
        << phone.value("subtitle").toString().toStdString();
    EXPECT_TRUE(model.details(phone.value("id").toString()).value("signOut").toBool());

    model.signOutDevice(phone.value("id").toString());
    // The shorter list and the second toast are awaited separately, so the test assumes no order
    // between them.
    KIVO_WAIT_EQ(model.others().size(), 2);
    KIVO_WAIT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts[0][0].toString(), "Signing out “Phone A”…");
    EXPECT_EQ(toasts[1][0].toString(), "“Phone A” is signed out.");
    EXPECT_EQ(toasts[1][1].toMap(), QVariantMap());

    model.signOutOthers(1);
    KIVO_WAIT_EQ(model.othersToSignOut(), 0);
    // Two more toasts on top of the first two. Only Phone B was left to sign out, hence the
    // singular text.
    KIVO_WAIT_EQ(toasts.size(), 4);
    EXPECT_EQ(toasts[3][0].toString(), "Your other device is signed out.");
    EXPECT_EQ(model.signOutChoices().size(), 2);
}

TEST_F(DevicesAgainstServer, TheSheetCountsDownAndClosesWhenTheCodeSignsInADevice)
{
    DevicesModel devices(&f.c);
    // The list must be in before its ids are handed over. With an empty set of known ids, devices
    // that were there all along would count as new and close the sheet.
    KIVO_WAIT_FOR(devices.listed() && devices.canAdd());
    AddDeviceModel sheet(&f.c);
    sheet.setKnownIds(devices.knownIds());
    QSignalSpy closed(&sheet, &AddDeviceModel::signedIn);
    KIVO_WAIT_EQ(sheet.phase(), "code");
    // The server gives ten minutes; the client's answer may take a second of them.
    EXPECT_TRUE(sheet.expires() == "Expires in 10:00 · works once" || sheet.expires() == "Expires in 9:59 · works once")
        << sheet.expires().toStdString();
    // The address the new device's user would type: the local server's, port and all.
    EXPECT_EQ(sheet.address(), m_server->address());
    // Both values go into one arg call on purpose. The encoded address contains sequences such as
    // %2F, and a second chained call would take the %2 in them for its placeholder.
    EXPECT_EQ(sheet.link(), QStringLiteral("kivo://provision?server=%1&code=%2")
                                .arg(QString::fromLatin1(QUrl::toPercentEncoding(m_server->address())), sheet.code()));

    const QString before = sheet.expires();
    // Advancing the clock alone is not enough: the flush lets the pending updates run before the
    // text is read.
    f.clock->advance(5s);
    f.c.flush();
    EXPECT_NE(sheet.expires(), before);
    // With the 5 seconds above, 5:05 has passed. From 10:00 that leaves 4:55, or 4:54 if a second
    // was already gone, so only the start "4:5" is compared.
    f.clock->advance(5min);
    f.c.flush();
    EXPECT_TRUE(sheet.expires().startsWith("Expires in 4:5")) << sheet.expires().toStdString();

    // A device already known changing nothing does not close it; a device from the code does.
    f.raise(QStringLiteral("devices"));
    signInAnother(QStringLiteral("New tablet"), sheet.code());
    // Exactly one signal, carrying the tablet's name, also shows that the unchanged list raised
    // just before did not close the sheet.
    KIVO_WAIT_EQ(closed.size(), 1);
    EXPECT_EQ(closed[0][0].toString(), "New tablet");
}

TEST_F(DevicesAgainstServer, AnExpiredCodeAsksForANewOne)
{
    AddDeviceModel sheet(&f.c);
    KIVO_WAIT_EQ(sheet.phase(), "code");
    const QString first = sheet.code();
    // One second past the ten minutes, because a countdown at exactly zero still shows its text.
    f.clock->advance(10min + 1s);
    f.c.flush();
    EXPECT_EQ(sheet.phase(), "expired");
    EXPECT_EQ(sheet.expires(), "");
    sheet.fetch();
    // The phase changes within the call itself, before any answer, so the old code is not offered
    // during the wait.
    EXPECT_EQ(sheet.phase(), "loading");
    KIVO_WAIT_EQ(sheet.phase(), "code");
    EXPECT_NE(sheet.code(), first);
}

TEST_F(DevicesAgainstServer, ARefusedCodeRequestShowsTheServersMessage)
{
    // Scripted before the sheet exists, since creating the sheet already asks for a code.
    m_server->script({{"path", "/api/phone/devices/code"}, {"status", 403}, {"json", QJsonObject{{"error", "Adding devices is off."}}}});
    AddDeviceModel sheet(&f.c);
    KIVO_WAIT_EQ(sheet.phase(), "error");
    EXPECT_EQ(sheet.error(), "Adding devices is off.");
}

// The QR code as drawn reads back, with a camera's decoder, as the provisioning link.
TEST(AddDeviceQr, DecodesToTheProvisioningLink)
{
    // The test fails rather than skips when the decoder is missing.
    ASSERT_TRUE(installed(QStringLiteral("zbarimg")));
    const QString link = QStringLiteral("kivo://provision?server=https%3A%2F%2Fpbx.example.com&code=482913");
    const QList<QList<bool>> modules = qrModules(link);
    ASSERT_FALSE(modules.isEmpty());
    // The quiet margin is the four white modules a QR code needs around it to be found. A code of
    // 25 modules would give (25 + 8) * 6 = 198 pixels a side.
    const int n = int(modules.size()), scale = 6, quiet = 4;
    QImage image((n + 2 * quiet) * scale, (n + 2 * quiet) * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (modules[y][x])
                p.fillRect((x + quiet) * scale, (y + quiet) * scale, scale, scale, Qt::black);
    // Painting has to end before the image is saved.
    p.end();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    ASSERT_TRUE(image.save(file));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    ASSERT_TRUE(zbar.waitForFinished(20000));
    // The raw option prints the content without its type prefix, and trimming removes the line
    // end. Equality shows that the percent signs survived as well.
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), link);
    // An empty text yields no modules, so there is nothing to draw before a link exists.
    EXPECT_TRUE(qrModules(QString()).isEmpty());
}
