/*
 * Runs the notification bridge against a fake notification server on a private D-Bus daemon. A
 * "show" call travels from App's end of the messenger through the bridge and over the bus to the
 * fake's Notify; the fake's signals travel back and arrive as calls on App's end. Messages on the
 * bus take time, so the tests wait for a condition before they compare. The fake hands out ids
 * from 101 upwards, and the tests use those numbers to play the user.
 */
#include "core/channel/local_messenger.h"
#include "host_test_util.h"
#include "installed.h"
#include "notifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QProcess>
#include <QTemporaryFile>
#include <QUrl>
#include <gtest/gtest.h>
#include "wait.h"

using namespace kivo;

// A notification server of our own on a private bus: it records what it is asked and lets
// the test play the user.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Posted {
        QString app, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Posted> posted;
    QList<uint> closed;
    // What the server claims to support. A test that wants less changes this before its first
    // notification.
    QStringList capabilities{"actions", "body", "body-markup"};

public Q_SLOTS:
    // The parameter types form the D-Bus signature susssasa{sv}i that callers use, so the two
    // unnamed ones have to stay although their values are not looked at.
    uint Notify(const QString& app, uint, const QString& icon, const QString& summary, const QString& body,
        const QStringList& actions, const QVariantMap& hints, int)
    {
        posted.append({app, icon, summary, body, actions, hints});
        // The size is read after the append, so the first notification gets 101 and the second
        // 102.
        return uint(100 + posted.size());
    }
    QStringList GetCapabilities() { return capabilities; }
    void CloseNotification(uint id) { closed << id; }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& key);
    void NotificationClosed(uint id, uint reason);
};

namespace {

// A session bus of the test's own, so the fake can own the notification service whatever
// else runs on the machine.
class PrivateBus {
public:
    PrivateBus()
    {
        // Our own configuration: the system's would start a real notification server on demand.
        m_daemon.start(QStringLiteral("dbus-daemon"),
            {"--config-file=" KIVO_TEST_DATA "/private-bus.conf", "--nofork", "--print-address=1"});
        // --print-address=1 makes the daemon write its address to standard output, and --nofork
        // keeps it the process that the destructor kills. If it does not start or stays silent,
        // the address stays empty, which SetUp reports.
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // Qt keeps bus connections by name for the whole process. Left registered, "kivo" would
        // give the next test the old connection to a daemon that is gone.
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QDBusConnection connect(const QString& name)
    {
        m_names << name;
        return QDBusConnection::connectToBus(address, name);
    }
    QString address;

private:
    QProcess m_daemon;
    QStringList m_names;
};

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installed("dbus-daemon"));
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
        // The connections were made while the fixture's members were built, so this only finds out
        // whether that worked.
        ASSERT_TRUE(server.isConnected() && client.isConnected());
    }
    // Not part of SetUp, so that a test can change the capabilities first or run without a server.
    // The object is registered before the name, so whoever sees the name also finds the object
    // behind it.
    void serve()
    {
        ASSERT_TRUE(server.registerObject("/org/freedesktop/Notifications", &fake,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(server.registerService("org.freedesktop.Notifications"));
    }
    QVariant show(const QVariantMap& request)
    {
        return test::callHost(link.app(), "kivo/notifications", "show", request);
    }

    // The order of these members matters. The bus has to exist before the two connections are made
    // from it, and the bridge comes last because it uses the messenger and the client connection.
    // Destruction runs the other way, so the bridge goes while both are still there.
    PrivateBus bus;
    QDBusConnection server = bus.connect("fake-server");
    QDBusConnection client = bus.connect("kivo");
    channel::LocalMessenger link;
    FakeNotificationServer fake;
    test::AppEnd app{link.app(), "kivo/notifications"};
    host::Notifications notifications{link.host(), client};
};

} // namespace

TEST(NotificationBody, IsCutOnACharacterAndEscapedOnlyForServersThatReadMarkup)
{
    const QString smiley = QString::fromUtf8("\xF0\x9F\x99\x82"); // two UTF-16 units
    const QString longText = QString(199, 'a') + smiley + "tail";
    struct Case {
        QString body;
        bool markup;
        QString sent;
    };
    // The limit is 200 UTF-16 units, and the ellipsis comes on top: 200 letters pass whole, 230
    // become 200 and an ellipsis. In the last case the first 200 units are 195 letters and five
    // spaces, and those spaces are dropped before the ellipsis.
    const Case cases[] = {
        {"Tom & <b>Jerry</b>", true, "Tom &amp; &lt;b&gt;Jerry&lt;/b&gt;"},
        {"Tom & <b>Jerry</b>", false, "Tom & <b>Jerry</b>"},
        {QString(200, 'x'), true, QString(200, 'x')},
        {QString(230, 'x'), true, QString(200, 'x') + QChar(0x2026)},
        // The cut falls inside the emoji: it is left out whole rather than split.
        {longText, false, QString(199, 'a') + QChar(0x2026)},
        {QString(195, 'x') + "      " + QString(20, 'y'), false, QString(195, 'x') + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.left(40).toStdString());
        EXPECT_EQ(host::notificationBody(c.body, c.markup), c.sent);
    }
}

TEST_F(NotificationsTest, ShowPostsTheTextsTheButtonAndTheIcon)
{
    serve();
    // The file stays empty: its path has to exist for the hint, and the picture itself is not
    // looked at here.
    QTemporaryFile icon(QDir::tempPath() + "/kivo-notification-XXXXXX.png");
    ASSERT_TRUE(icon.open());
    EXPECT_FALSE(show({{"title", "Missed call"}, {"body", "Ann <ann@x> · 100"}, {"number", "100"},
                          {"icon", icon.fileName()}})
                     .isValid());
    KIVO_WAIT_EQ(fake.posted.size(), 1);
    const auto& p = fake.posted.first();
    EXPECT_EQ(p.app, "Kivo");
    EXPECT_EQ(p.icon, "kivo");
    EXPECT_EQ(p.summary, "Missed call");
    EXPECT_EQ(p.body, "Ann &lt;ann@x&gt; · 100");
    // The list holds pairs of key and label. "default" is the click on the notification itself and
    // has no label. The request named no action, so the button reads "Call back".
    EXPECT_EQ(p.actions, (QStringList{"default", "", "KIVO_CALL_BACK", "Call back"}));
    EXPECT_EQ(p.hints.value("image-path").toString(), QUrl::fromLocalFile(icon.fileName()).toString());
    EXPECT_EQ(p.hints.value("desktop-entry").toString(), "kivo");
    // The default sound, named as the freedesktop sound theme names it.
    EXPECT_EQ(p.hints.value("sound-name").toString(), "message-new-instant");
    // A missing hint would also read as false, so its presence and its type are checked before its
    // value.
    ASSERT_TRUE(p.hints.contains("suppress-sound"));
    EXPECT_EQ(p.hints.value("suppress-sound").typeId(), QMetaType::Bool);
    EXPECT_FALSE(p.hints.value("suppress-sound").toBool());
}

TEST_F(NotificationsTest, EachNotificationKeepsItsOwnButtonAndAnIconThatIsNoFileIsLeftOut)
{
    serve();
    show({{"title", "Sara"}, {"body", "hi"}, {"action", "Open"}, {"number", "chat:7"}, {"icon", "/nonexistent.png"}});
    show({{"title", "Missed call"}, {"number", "100"}});
    KIVO_WAIT_EQ(fake.posted.size(), 2);
    EXPECT_EQ(fake.posted[0].actions.last(), "Open");
    EXPECT_EQ(fake.posted[1].actions.last(), "Call back");
    EXPECT_FALSE(fake.posted[0].hints.contains("image-path"));
    // The second request had no body, and an empty text is sent in its place.
    EXPECT_EQ(fake.posted[1].body, "");
}

TEST_F(NotificationsTest, TheUsersAnswerReachesAppWithTheNumberAndClosesTheNotification)
{
    serve();
    show({{"title", "Missed call"}, {"number", "+98 912"}});
    show({{"title", "Sara"}, {"action", "Open"}, {"number", "chat:7"}});
    // Waits for the bridge and not for the fake: the fake's list grows while Notify is still
    // running, before the reply with the id has gone back.
    KIVO_WAIT_EQ(notifications.outstanding(), 2);

    Q_EMIT fake.ActionInvoked(999, "KIVO_CALL_BACK"); // another program's notification
    Q_EMIT fake.ActionInvoked(101, "KIVO_CALL_BACK");
    Q_EMIT fake.ActionInvoked(102, "default");
    // The button arrives as "callBack" and the plain click as "clicked", with the number passed on
    // unchanged, plus sign and space included. The id 999 adds nothing.
    KIVO_WAIT_EQ(app.calls, (QStringList{"callBack +98 912", "clicked chat:7"}));
    KIVO_WAIT_EQ(fake.closed, (QList<uint>{101, 102}));

    // Servers close a notification after its action: that is not a second answer.
    Q_EMIT fake.NotificationClosed(101, 2);
    Q_EMIT fake.ActionInvoked(101, "default");
    show({{"title", "x"}, {"number", "3"}});
    // The two late signals for 101 were sent before the reply to this notification, so a second
    // answer from them would make the count below go past three.
    KIVO_WAIT_EQ(notifications.outstanding(), 1);
    Q_EMIT fake.ActionInvoked(103, "default");
    KIVO_WAIT_EQ(app.calls.size(), 3);
    EXPECT_EQ(app.calls.last(), "clicked 3");
}

TEST_F(NotificationsTest, OnlyTheServerItselfCanReportAnAnswer)
{
    serve();
    show({{"title", "Missed call"}, {"number", "100"}});
    KIVO_WAIT_EQ(notifications.outstanding(), 1);
    QDBusConnection impostor = bus.connect("impostor");
    QDBusMessage fakeClick = QDBusMessage::createSignal("/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "ActionInvoked");
    // The forged answer uses the button's key and the real one below the plain click, so a forged
    // one let through would show as "callBack 100".
    fakeClick << uint(101) << QString("KIVO_CALL_BACK");
    ASSERT_TRUE(impostor.send(fakeClick));
    Q_EMIT fake.ActionInvoked(101, "default");
    KIVO_WAIT_EQ(app.calls, QStringList{"clicked 100"});
}

TEST_F(NotificationsTest, WithoutActionsAClickIsTheUserClosingIt)
{
    // Without "actions" the server cannot report a click as such, so closing by the user has to
    // stand for it. Without "body-markup" the text goes out unescaped.
    fake.capabilities = {"body"};
    serve();
    show({{"title", "Missed call"}, {"body", "a & b"}, {"number", "100"}});
    show({{"title", "Missed call"}, {"number", "200"}});
    KIVO_WAIT_EQ(notifications.outstanding(), 2);
    EXPECT_EQ(fake.posted[0].body, "a & b");
    Q_EMIT fake.NotificationClosed(101, 1); // expired
    Q_EMIT fake.NotificationClosed(102, 2); // dismissed by the user
    // The exact list shows that the expired notification, number 100, told App nothing.
    KIVO_WAIT_EQ(app.calls, QStringList{"clicked 200"});
}

TEST_F(NotificationsTest, ClearClosesEveryOutstandingNotification)
{
    serve();
    show({{"title", "a"}, {"number", "1"}});
    show({{"title", "b"}, {"number", "2"}});
    KIVO_WAIT_EQ(notifications.outstanding(), 2);
    EXPECT_FALSE(test::callHost(link.app(), "kivo/notifications", "clear").isValid());
    KIVO_WAIT_EQ(fake.closed.size(), 2);
    Q_EMIT fake.ActionInvoked(101, "default");
    // Gives the bridge something to finish after the click on the cleared notification. Checking
    // that App heard nothing right after the signal could pass just because the signal was still
    // on its way.
    show({{"title", "c"}, {"number", "3"}});
    KIVO_WAIT_EQ(notifications.outstanding(), 1);
    EXPECT_TRUE(app.calls.isEmpty());
}

TEST_F(NotificationsTest, QuittingClosesWhatIsStillOpen)
{
    serve();
    channel::LocalMessenger other;
    // A second bridge on a messenger of its own, so that it can be destroyed in the middle of the
    // test while the fixture's stays.
    auto bridge = std::make_unique<host::Notifications>(other.host(), client);
    test::callHost(other.app(), "kivo/notifications", "show", QVariantMap{{"title", "a"}, {"number", "1"}});
    KIVO_WAIT_EQ(bridge->outstanding(), 1);
    bridge.reset();
    // Destroying the bridge sends the close request, which still has to cross the bus to the fake.
    KIVO_WAIT_EQ(fake.closed, QList<uint>{101});
}

TEST_F(NotificationsTest, RequestsThatAreNotMapsOfTextsPostNothing)
{
    serve();
    test::LogCapture log;
    // The title is fine, but a number that is not a text makes the whole request void.
    show({{"title", "a"}, {"number", 5}});
    test::callHost(link.app(), "kivo/notifications", "show", QStringLiteral("title"));
    test::callHost(link.app(), "kivo/notifications", "show", QVariant());
    // A good request goes last. Once it has arrived as the first one posted, the three before it
    // are known to have posted nothing.
    show({{"title", "ok"}});
    KIVO_WAIT_EQ(fake.posted.size(), 1);
    EXPECT_EQ(fake.posted.first().summary, "ok");
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST_F(NotificationsTest, WithoutANotificationServerShowIsLoggedAsNotAllowed)
{
    test::LogCapture log;
    // serve() was not called, so nobody owns the service name on this bus. The caller still gets
    // null, and the failure shows in the log alone.
    EXPECT_FALSE(show({{"title", "Missed call"}, {"number", "100"}}).isValid());
    KIVO_WAIT_EQ(log.lines.size(), 1);
    // The text between the brackets is left out of the comparison; just the words around it are
    // fixed.
    EXPECT_TRUE(log.lines.first().startsWith("Kivo: notifications are not allowed (")) << log.lines.first().toStdString();
    EXPECT_TRUE(log.lines.first().endsWith(")"));
}

#include "notifications_test.moc"
