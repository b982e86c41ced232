// When the event stream is told to reconnect: changes of the network, and waking from sleep
// as logind announces it on the system bus (here a private bus started by the test).
#include "core/data/network_watch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivo::data;
using Reach = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;

namespace {

// Counts the test's own marker signal on a connection. The bus keeps one sender's messages in
// order, so once a sender's marker is heard, the signals it sent before have been handled.
class MarkerEar : public QObject {
    Q_OBJECT
public:
    int heard = 0;
public Q_SLOTS:
    void marker() { ++heard; }
};

const QString kMarkerPath = QStringLiteral("/org/kivo/test");
const QString kMarkerInterface = QStringLiteral("org.kivo.Test");

} // namespace

TEST(NetworkWatch, ChangesOfReachabilityAndTransportButNotTheFirstReport)
{
    NetworkWatch w;
    int changes = 0;
    QObject::connect(&w, &NetworkWatch::changed, [&] { ++changes; });
    struct Step {
        std::optional<Reach> reach;
        std::optional<Medium> medium;
        int changes;
    };
    const Step steps[] = {
        {Reach::Online, {}, 0},          // the backend's first report
        {Reach::Online, {}, 0},          // the same again
        {Reach::Disconnected, {}, 1},
        {Reach::Online, {}, 2},
        {{}, Medium::Ethernet, 2},       // first report of the transport
        {{}, Medium::WiFi, 3},
        {{}, Medium::WiFi, 3},
    };
    for (const Step& s : steps) {
        if (s.reach)
            w.reachability(*s.reach);
        if (s.medium)
            w.transport(*s.medium);
        EXPECT_EQ(changes, s.changes);
    }
}

TEST(NetworkWatch, WakingFromSleepOnTheBusIsAChange)
{
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.canReadLine(); }, 5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    {
        QDBusConnection system = QDBusConnection::connectToBus(address, QStringLiteral("kivo-test-system"));
        QDBusConnection logind = QDBusConnection::connectToBus(address, QStringLiteral("kivo-test-logind"));
        QDBusConnection stranger = QDBusConnection::connectToBus(address, QStringLiteral("kivo-test-stranger"));
        ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));

        NetworkWatch w;
        int changes = 0;
        QObject::connect(&w, &NetworkWatch::changed, [&] { ++changes; });
        ASSERT_TRUE(w.watchSleep(system));
        MarkerEar ear;
        ASSERT_TRUE(system.connect(QString(), kMarkerPath, kMarkerInterface, QStringLiteral("Marker"), &ear,
                                   SLOT(marker())));
        const auto markerFrom = [&](QDBusConnection& from) {
            const int before = ear.heard;
            from.send(QDBusMessage::createSignal(kMarkerPath, kMarkerInterface, QStringLiteral("Marker")));
            return QTest::qWaitFor([&] { return ear.heard > before; }, 5000);
        };
        const auto sleep = [](QDBusConnection& from, bool going) {
            QDBusMessage m = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                        QStringLiteral("org.freedesktop.login1.Manager"),
                                                        QStringLiteral("PrepareForSleep"));
            m << going;
            from.send(m);
        };
        sleep(logind, true);
        ASSERT_TRUE(markerFrom(logind));
        EXPECT_EQ(changes, 0) << "going to sleep changes nothing yet";
        sleep(logind, false);
        EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 1; }, 5000));
        sleep(stranger, false);
        ASSERT_TRUE(markerFrom(stranger));
        EXPECT_EQ(changes, 1) << "only logind speaks for the machine";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("kivo-test-system"));
    QDBusConnection::disconnectFromBus(QStringLiteral("kivo-test-logind"));
    QDBusConnection::disconnectFromBus(QStringLiteral("kivo-test-stranger"));
    bus.kill();
    bus.waitForFinished(5000);

    // A machine without a system bus: nothing to watch, nothing breaks.
    NetworkWatch none;
    EXPECT_FALSE(none.watchSleep(QDBusConnection(QStringLiteral("kivo-test-no-bus"))));
}

#include "network_watch_test.moc"
