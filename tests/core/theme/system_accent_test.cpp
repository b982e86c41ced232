// Following the desktop's accent: the controller with a scripted reader and a private
// appearance.json, and the portal reader against a fake portal on a private bus.
#include "core/l10n/preference_providers.h"
#include "core/theme/accent.h"
#include "core/theme/appearance_file.h"
#include "core/theme/portal_settings.h"
#include "core/theme/system_accent.h"
#include "core/theme/theme_inputs.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QThreadPool>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::theme;

namespace {

// A reader whose answers the test gives, one pending request at a time.
struct ScriptedDesktop {
    // Requests in the order they were asked; answer() serves the oldest first.
    std::vector<AccentCallback> pending;
    SystemAccentReader reader()
    {
        // The reader captures this object, so the ScriptedDesktop must outlive whatever holds the
        // reader.
        return [this](AccentCallback cb) { pending.push_back(std::move(cb)); };
    }
    void answer(std::optional<QColor> c)
    {
        // A fatal assertion returns from answer() only; the calling test goes on with the failure
        // recorded.
        ASSERT_FALSE(pending.empty());
        auto cb = pending.front();
        // Copied out and removed before the call, because the callback may ask again and push into
        // this same vector.
        pending.erase(pending.begin());
        cb(c);
    }
};

// Member order matters: the container is declared last and so destroyed first, while the scripted
// desktop its reader points to and the temporary folder still exist.
struct Fixture {
    QTemporaryDir dir;
    ScriptedDesktop desktop;
    state::Container c;
    QString file() const { return dir.filePath(QStringLiteral("appearance.json")); }
    explicit Fixture(const QByteArray* initial = nullptr)
    {
        // A null pointer leaves the file missing, which is a different start from a file with
        // broken content.
        if (initial) {
            QFile f(file());
            f.open(QIODevice::WriteOnly);
            f.write(*initial);
        }
        // The overrides go in before a test reads any provider, so the controller starts with the
        // temporary file and the scripted reader and not the user's own settings.
        c.overrideWith(appearanceFileProvider, state::overrideValue(appearanceFileProvider, file()));
        c.overrideWith(l10n::languageStoreProvider, state::overrideValue(l10n::languageStoreProvider,
            std::make_shared<l10n::PreferenceStore>(dir.path(), QStringLiteral("language.json"))));
        c.overrideWith(systemAccentReaderProvider, state::overrideValue(systemAccentReaderProvider, desktop.reader()));
    }
    // A missing file reads as empty bytes, so a test can poll this until the first save has
    // landed.
    QByteArray saved() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Keeps the event loop turning while it polls, which queued answers need in order to arrive. Gives
// false on timeout.
template <class F>
bool waitUntil(F pred, int timeoutMs = 5000)
{
    return QTest::qWaitFor(pred, timeoutMs);
}

// The appearance file is read and written on the thread pool, and each answer is queued to the
// event loop as its task ends. Once the pool is idle, a call queued now runs after all of them.
bool fileWorkDone()
{
    if (!QThreadPool::globalInstance()->waitForDone(5000))
        return false;
    bool later = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { later = true; }, Qt::QueuedConnection);
    // waitForDone blocks this thread without delivering queued calls, so the loop has to turn here
    // before the tasks' answers are seen.
    return QTest::qWaitFor([&] { return later; }, 5000);
}

const QColor purple = QColor::fromRgba(0xFFAF52DE);
const QColor green = QColor::fromRgba(0xFF28CD41);

} // namespace

// Neither the string "true" nor the number 1 is converted to a flag. Text that is not valid JSON
// gives a null document, which also reads as false.
TEST(AppearanceFile, ParsesOnlyATrueFlag)
{
    struct Row { const char* json; bool expected; };
    const Row rows[] = {
        { R"({"systemAccent": true})", true },
        { R"({"systemAccent": false})", false },
        { R"({"systemAccent": "true"})", false },
        { R"({"systemAccent": 1})", false },
        { R"({})", false },
        { R"([true])", false },
        { R"({"systemAccent": tr)", false },
        { "", false },
    };
    for (const Row& r : rows)
        EXPECT_EQ(parseAppearance(QJsonDocument::fromJson(r.json)), r.expected) << r.json;
}

TEST(SystemAccent, MissingOrBrokenFileMeansNotFollowing)
{
    for (const QByteArray& content : { QByteArray(), QByteArray("{broken"), QByteArray(R"({"systemAccent":false})") }) {
        // Empty content stands for no file at all: the fixture gets a null pointer and writes
        // nothing.
        Fixture fx(content.isEmpty() ? nullptr : &content);
        EXPECT_FALSE(fx.c.read(systemAccentProvider).following);
        // Without this wait the next check would pass merely because the file had not been read
        // yet.
        ASSERT_TRUE(fileWorkDone());
        EXPECT_TRUE(fx.desktop.pending.empty()) << "not following: the desktop is never asked";
        EXPECT_FALSE(fx.c.read(systemAccentProvider).following);
    }
}

TEST(SystemAccent, SavedChoiceIsAppliedOnLoad)
{
    const QByteArray on = R"({"systemAccent": true})";
    Fixture fx(&on);
    // This first read creates the controller and starts the load. The file's answer needs the
    // event loop, so the state is still the default one here.
    EXPECT_EQ(fx.c.read(systemAccentProvider), SystemAccentState {}) << "starts off until the file is read";
    // The pending request is the sign that the file was read and its flag taken: only then is the
    // desktop asked.
    ASSERT_TRUE(waitUntil([&] { return fx.desktop.pending.size() == 1; }));
    fx.desktop.answer(purple);
    EXPECT_EQ(fx.c.read(systemAccentProvider), (SystemAccentState { true, purple }));
    // The accent must also reach the theme's inputs, not just the controller's own state.
    EXPECT_EQ(fx.c.read(themeInputsProvider).systemAccent, purple);
}

TEST(SystemAccent, SetOnAndOffSavesTheResultingState)
{
    struct Row { const char* name; std::optional<QColor> desktop; bool following; const char* saved; };
    // When turning on gets no colour, following falls back to off, and it is that outcome which is
    // saved, not the wish.
    const Row rows[] = {
        { "accent read", purple, true, R"({"systemAccent":true})" },
        { "desktop cannot be asked", std::nullopt, false, R"({"systemAccent":false})" },
    };
    for (const Row& r : rows) {
        Fixture fx;
        fx.c.read(systemAccentProvider);
        fx.c.notifier(systemAccentProvider).set(true);
        // No waiting is needed: set(true) asks the reader at once, so the request is already
        // pending.
        fx.desktop.answer(r.desktop);
        EXPECT_EQ(fx.c.read(systemAccentProvider).following, r.following) << r.name;
        EXPECT_EQ(fx.c.read(systemAccentProvider).color, r.following ? r.desktop : std::nullopt) << r.name;
        // Saving runs on the thread pool, so the file is polled. The comparison is byte for byte
        // and expects compact JSON without spaces.
        EXPECT_TRUE(waitUntil([&] { return fx.saved() == QByteArray(r.saved); })) << fx.saved().toStdString();

        fx.c.notifier(systemAccentProvider).set(false);
        // Equality with the default state means the colour is cleared as well as the flag.
        EXPECT_EQ(fx.c.read(systemAccentProvider), SystemAccentState {}) << r.name;
        EXPECT_TRUE(fx.desktop.pending.empty()) << "turning off asks nothing";
        EXPECT_TRUE(waitUntil([&] { return fx.saved() == QByteArray(R"({"systemAccent":false})"); })) << fx.saved().toStdString();
    }
}

TEST(SystemAccent, ChoiceMadeWhileTheFileLoadsWins)
{
    const QByteArray on = R"({"systemAccent": true})";
    Fixture fx(&on);
    fx.c.read(systemAccentProvider);
    // No event loop has turned since the read above, so the file's answer is still undelivered
    // when this choice is made.
    fx.c.notifier(systemAccentProvider).set(false);
    // Lets the late answer arrive, so that the checks below show it was ignored.
    ASSERT_TRUE(fileWorkDone());
    EXPECT_TRUE(fx.desktop.pending.empty()) << "the file's old choice must not turn following back on";
    EXPECT_FALSE(fx.c.read(systemAccentProvider).following);
    EXPECT_TRUE(waitUntil([&] { return fx.saved() == QByteArray(R"({"systemAccent":false})"); })) << fx.saved().toStdString();
}

TEST(SystemAccent, StaleReadIsDropped)
{
    Fixture fx;
    fx.c.read(systemAccentProvider);
    fx.c.notifier(systemAccentProvider).set(true);
    // Turning off does not withdraw the request already made; its callback stays pending and has
    // to be ignored when it is answered.
    fx.c.notifier(systemAccentProvider).set(false);
    fx.desktop.answer(purple); // the answer to the first request arrives late
    EXPECT_FALSE(fx.c.read(systemAccentProvider).following);
}

TEST(SystemAccent, RefreshTakesAChangedColourOnlyWhileFollowing)
{
    Fixture fx;
    int changes = 0;
    // Counts rebuilds as the theme would see them. The subscription object must stay alive for the
    // listener to keep being called, and flush() delivers the pending changes.
    auto sub = fx.c.listen(themeInputsProvider, [&](const ThemeInputs&) { ++changes; });
    fx.c.notifier(systemAccentProvider).refresh();
    EXPECT_TRUE(fx.desktop.pending.empty()) << "not following: refresh asks nothing";

    fx.c.notifier(systemAccentProvider).set(true);
    fx.desktop.answer(purple);
    fx.c.flush();
    // Taken as a baseline, so the test does not depend on how many notifications turning on
    // causes.
    const int afterOn = changes;

    fx.c.notifier(systemAccentProvider).refresh();
    fx.desktop.answer(purple);
    fx.c.flush();
    EXPECT_EQ(changes, afterOn) << "same colour: nothing to rebuild";

    fx.c.notifier(systemAccentProvider).refresh();
    fx.desktop.answer(green);
    fx.c.flush();
    EXPECT_EQ(changes, afterOn + 1);
    EXPECT_EQ(fx.c.read(systemAccentProvider), (SystemAccentState { true, green }));

    fx.c.notifier(systemAccentProvider).refresh();
    // The same empty answer that turns following off after set(true) is harmless on a refresh: the
    // flag and the last good colour stay.
    fx.desktop.answer(std::nullopt);
    EXPECT_EQ(fx.c.read(systemAccentProvider), (SystemAccentState { true, green })) << "a failed refresh keeps the colour";
}

// ---- the portal reader against a fake portal on a bus of our own ----

namespace {

// One object plays several desktops, chosen by mode. QDBusContext lets a slot answer with a D-Bus
// error, and the class info gives the interface name that callers address.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QString mode = QStringLiteral("colour"); // colour, unset, notfound, readonly-old, broken
    // Three different values, so swapped channels would give a different colour.
    double r = 0.2, g = 0.4, b = 0.6;

public slots:
    QDBusVariant ReadOne(const QString& ns, const QString& key)
    {
        // Acts as a portal that lacks ReadOne, so the reader has to fall back to Read to get the
        // colour.
        if (mode == QLatin1String("readonly-old")) {
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), QStringLiteral("no ReadOne"));
            return {};
        }
        return answer(ns, key);
    }
    // Read wraps the value in one more variant than ReadOne does, so a reader that falls back to
    // it must unwrap twice.
    QDBusVariant Read(const QString& ns, const QString& key)
    {
        QDBusVariant inner = answer(ns, key);
        return QDBusVariant(QVariant::fromValue(inner));
    }

private:
    QDBusVariant answer(const QString& ns, const QString& key)
    {
        if (mode == QLatin1String("notfound") || ns != QLatin1String("org.freedesktop.appearance")
            || key != QLatin1String("accent-color")) {
            // sendErrorReply also marks the reply as delayed, so the empty value returned after it
            // is not sent as a second answer.
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
            return {};
        }
        if (mode == QLatin1String("broken"))
            return QDBusVariant(QStringLiteral("blue"));
        // The value travels as a D-Bus structure of three doubles, built by hand because no
        // registered type is used.
        QDBusArgument arg;
        arg.beginStructure();
        // Values below 0 lie outside the colour range and mean that no accent is set.
        if (mode == QLatin1String("unset"))
            arg << -1.0 << -1.0 << -1.0;
        else
            arg << r << g << b;
        arg.endStructure();
        return QDBusVariant(QVariant::fromValue(arg));
    }
};

// A bus daemon of the test's own, so neither the user's session bus nor a real portal is involved.
struct PrivateBus {
    QProcess daemon;
    QString address;
    PrivateBus()
    {
        // Without forking, the daemon stays the process that QProcess started, so the destructor
        // can kill it. The address is printed to standard output, where the constructor reads it.
        daemon.start(QStringLiteral("dbus-daemon"), { QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                        QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1") });
        // If the daemon does not start or prints nothing in time, the address stays empty and the
        // test checks for that.
        if (daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        daemon.kill();
        daemon.waitForFinished(5000);
    }
};

// The outer optional tells whether the callback came, the inner one what it said. An empty colour
// still fills the outer one, so "cannot be asked" counts as an answer and differs from a timeout.
std::optional<std::optional<QColor>> readVia(const QDBusConnection& bus)
{
    std::optional<std::optional<QColor>> got;
    readPortalAccent(bus, [&](std::optional<QColor> c) { got = c; });
    // The wait runs the event loop, which also serves the fake portal, as it lives in this same
    // thread. After a timeout the callers' value() throws.
    if (!QTest::qWaitFor([&] { return got.has_value(); }, 5000))
        ADD_FAILURE() << "no answer from the portal";
    return got;
}

} // namespace

TEST(PortalAccent, AnswersOfTheDesktop)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection client = QDBusConnection::connectToBus(bus.address, QStringLiteral("accent-client"));
    ASSERT_TRUE(client.isConnected());

    // Nobody serves the portal yet: the desktop cannot be asked.
    EXPECT_EQ(readVia(client).value(), std::nullopt);

    // A second named connection makes the portal a separate peer on the bus, although both ends
    // share one process.
    QDBusConnection server = QDBusConnection::connectToBus(bus.address, QStringLiteral("accent-server"));
    FakePortal portal;
    // The object goes up before the service name, so the name does not appear on the bus with
    // nothing behind it.
    ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    struct Row { const char* mode; std::optional<QColor> expected; };
    // A portal that answers without a usable accent gives the default blue. Only a desktop that
    // cannot be asked gives no colour, as checked above before the service existed.
    const Row rows[] = {
        { "colour", QColor::fromRgbF(0.2f, 0.4f, 0.6f) },
        { "readonly-old", QColor::fromRgbF(0.2f, 0.4f, 0.6f) },
        { "unset", QColor::fromRgba(0xFF007AFF) },
        { "notfound", QColor::fromRgba(0xFF007AFF) },
        { "broken", QColor::fromRgba(0xFF007AFF) },
    };
    for (const Row& r : rows) {
        portal.mode = QString::fromLatin1(r.mode);
        EXPECT_EQ(readVia(client).value(), r.expected) << r.mode;
    }

    server.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    // Named connections are kept by Qt for the whole process, so they are dropped by name here
    // while the daemon is still running.
    QDBusConnection::disconnectFromBus(QStringLiteral("accent-server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("accent-client"));
}

TEST(PortalAccent, NoBusMeansUnavailable)
{
    // Nothing listens at this path, so the connection is never established; the reader must still
    // call back instead of leaving its caller waiting.
    QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/accent-bus"), QStringLiteral("accent-none"));
    EXPECT_EQ(readVia(none).value(), std::nullopt);
    QDBusConnection::disconnectFromBus(QStringLiteral("accent-none"));
}

// The rows that fail each break one condition: a channel above 1, two values in place of three,
// integers in place of doubles, a string, and an invalid variant.
TEST(PortalAccent, ValueDecoding)
{
    EXPECT_EQ(accentFromPortalValue(QVariantList { 1.0, 0.0, 0.0 }), QColor::fromRgbF(1, 0, 0));
    EXPECT_EQ(accentFromPortalValue(QVariantList { 1.0, 0.0, 1.5 }), std::nullopt);
    EXPECT_EQ(accentFromPortalValue(QVariantList { 1.0, 0.0 }), std::nullopt);
    // The same numbers as the accepted first row, but as integers: the element type is checked and
    // not converted.
    EXPECT_EQ(accentFromPortalValue(QVariantList { 1, 0, 0 }), std::nullopt);
    EXPECT_EQ(accentFromPortalValue(QStringLiteral("#ff0000")), std::nullopt);
    EXPECT_EQ(accentFromPortalValue(QVariant()), std::nullopt);
}

#include "system_accent_test.moc"
