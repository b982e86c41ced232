// Reduced motion from the desktop: the settings portal's values, read at start and followed as
// they change (a fake portal on a bus of the test's own), and the kit that follows them; and the
// portal reader's text settings, which the window buttons read the same way.
#include "core/theme/desktop_look.h"
#include "core/theme/desktop_motion.h"
#include "core/theme/theme_object.h"
#include "core/theme/portal_settings.h"
#include "kit_object.h"
#include "wait.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using theme::DesktopMotion;

namespace {

// Answers settings reads from a table that the tests fill. QDBusContext lets a slot reply with a
// D-Bus error, and the class info gives the slots the interface name that callers ask for.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    QHash<QString, QVariant> values; // "group/key"
    bool onlyRead = false;           // a portal before version 2

public Q_SLOTS:
    QDBusVariant ReadOne(const QString& group, const QString& key)
    {
        if (onlyRead) {
            // Once an error reply has been sent, QtDBus ignores the slot's return value, so the
            // empty variant below never reaches the caller.
            sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), QStringLiteral("no ReadOne"));
            return {};
        }
        return answer(group, key);
    }
    // Read adds a second variant layer that ReadOne does not have: false arrives as a variant
    // holding a variant holding false. A reader that falls back to Read has to unwrap both.
    QDBusVariant Read(const QString& group, const QString& key)
    {
        return QDBusVariant(QVariant::fromValue(answer(group, key)));
    }

private:
    QDBusVariant answer(const QString& group, const QString& key)
    {
        const QString name = group + QLatin1Char('/') + key;
        // A missing key is an error, not an empty value. When Read made the call, its wrapped
        // result is dropped in the same way.
        if (!values.contains(name)) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such key"));
            return {};
        }
        return QDBusVariant(values.value(name));
    }
};

// The two keys run in opposite directions and differ in type: here an unsigned 1 asks for less
// motion, while for the animations key a boolean false does.
const QString kAppearance = QStringLiteral("org.freedesktop.appearance/reduced-motion");
const QString kAnimations = QStringLiteral("org.gnome.desktop.interface/enable-animations");

// Gives each test a bus daemon of its own, with the fake portal on one connection and readers on
// others, so the real desktop's settings neither affect the result nor get touched.
class DesktopMotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without forking, the daemon stays the child process that TearDown can kill. It prints
        // its address on standard output, which is the one way the test learns where to connect.
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                        QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000)) << "dbus-daemon did not start";
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        server = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("motion-server")));
        // The object is registered before the service name is claimed, so whoever finds the name
        // also finds the object. The slots are not marked scriptable, hence ExportAllSlots.
        ASSERT_TRUE(server->registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    void TearDown() override
    {
        // Dropping the handle does not close a named connection; disconnectFromBus does. Server
        // and clients are closed while the daemon still runs.
        server.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("motion-server"));
        for (const QString& name : std::as_const(clients))
            QDBusConnection::disconnectFromBus(name);
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    QDBusConnection client()
    {
        // connectToBus hands back the existing connection when a name is already in use. Counting
        // up (motion-client-0, motion-client-1) gives each caller a fresh one, and the list lets
        // TearDown close them all.
        const QString name = QStringLiteral("motion-client-%1").arg(clients.size());
        clients << name;
        return QDBusConnection::connectToBus(address, name);
    }
    // A later marker for "the desktop said nothing": a read on the same connection, whose
    // answer is handled after the answers to every request sent before it.
    bool roundTrip(const QDBusConnection& c)
    {
        QDBusMessage read = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.Settings"),
            QStringLiteral("ReadOne"));
        // No test sets this key, so the reply is an error. That is enough, since the watcher
        // reports finished for errors too.
        read << QStringLiteral("marker") << QStringLiteral("marker");
        QDBusPendingCallWatcher watcher(c.asyncCall(read));
        bool done = false;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, [&] { done = true; });
        // Waiting runs the event loop, which is also what delivers the earlier replies to their
        // readers. The result is false if nothing comes within five seconds.
        return QTest::qWaitFor([&] { return done; }, 5000);
    }
    void change(const QString& name, const QVariant& value)
    {
        // The table is updated before the signal goes out, so a reader that starts afterwards gets
        // the same value as one that listened.
        portal.values.insert(name, value);
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        // The name splits at its slash into group and key. The value is wrapped so that it travels
        // as a variant; a bare boolean would change the signal's signature.
        signal << name.section(QLatin1Char('/'), 0, 0) << name.section(QLatin1Char('/'), 1) << QVariant::fromValue(QDBusVariant(value));
        server->send(signal);
    }

    QProcess daemon;
    QString address;
    std::unique_ptr<QDBusConnection> server;
    QStringList clients;
    FakePortal portal;
};

TEST_F(DesktopMotionTest, ReadsTheDesktopsSettingAtStart)
{
    struct Case {
        const char* name;
        QHash<QString, QVariant> values;
        bool onlyRead;
        // Empty means that the desktop has expressed no wish, which is kept apart from a plain
        // "no".
        std::optional<bool> reduced;
    };
    const Case cases[] = {
        {"animations off", {{kAnimations, false}}, false, true},
        {"animations on", {{kAnimations, true}}, false, false},
        {"reduced motion asked", {{kAppearance, 1u}}, false, true},
        {"the freedesktop key wins", {{kAppearance, 0u}, {kAnimations, false}}, false, false},
        {"an older portal with Read only", {{kAnimations, false}}, true, true},
        {"a value of another type says nothing", {{kAnimations, QStringLiteral("false")}}, false, std::nullopt},
        {"nothing set", {}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table must be ready before DesktopMotion is constructed, because that is when it
        // starts reading.
        portal.values = c.values;
        portal.onlyRead = c.onlyRead;
        const QDBusConnection bus = client();
        DesktopMotion motion(bus);
        // A definite answer can be waited for. An empty one looks the same as a reply still on its
        // way, so that branch first makes sure the replies have been handled.
        if (c.reduced) {
            KIVO_WAIT_EQ(motion.reduced(), c.reduced);
        } else {
            // Twice: an older portal's Read goes out only once ReadOne has been refused.
            ASSERT_TRUE(roundTrip(bus));
            ASSERT_TRUE(roundTrip(bus));
            EXPECT_EQ(motion.reduced(), std::nullopt);
        }
    }
}

TEST_F(DesktopMotionTest, FollowsChangesAndTheKitFollowsIt)
{
    portal.values = {{kAnimations, true}};
    const QDBusConnection bus = client();
    DesktopMotion motion(bus);
    KIVO_WAIT_EQ(motion.reduced(), std::optional<bool>(false));
    // Lets the remaining replies from the start, such as the refusal for the unset reduced-motion
    // key, come in before the changes begin.
    ASSERT_TRUE(roundTrip(bus));
    widgets::KivoKitObject kit;
    kit.follow(&motion);
    EXPECT_FALSE(kit.reducedMotion());

    change(kAnimations, false);
    // Waits on the kit, the last link: signal, then DesktopMotion, then kit. By then the motion
    // object must already agree.
    KIVO_WAIT_FOR(kit.reducedMotion());
    EXPECT_EQ(motion.reduced(), std::optional<bool>(true));
    change(kAppearance, 0u); // the freedesktop key, once it exists, wins
    KIVO_WAIT_FOR(!kit.reducedMotion());
    change(kAnimations, false);
    change(kAppearance, 1u);
    KIVO_WAIT_FOR(kit.reducedMotion());

    // A kit made later takes what the desktop has said at once.
    widgets::KivoKitObject later;
    // No wait follows, because the value has to be taken over inside follow and not at the next
    // change.
    later.follow(&motion);
    EXPECT_TRUE(later.reducedMotion());
}

TEST_F(DesktopMotionTest, TheReaderAnswersTextSettingsOnceAndNotToAGoneContext)
{
    const QString layout = QStringLiteral("org.gnome.desktop.wm.preferences/button-layout");
    struct Case {
        const char* name;
        QHash<QString, QVariant> values;
        bool onlyRead;
        std::optional<QString> text;
    };
    // Finding no text is an answer too: a number or an unset key must still call back, with an
    // empty optional, or the caller would wait forever.
    const Case cases[] = {
        {"a text", {{layout, QStringLiteral("close:minimize")}}, false, QStringLiteral("close:minimize")},
        {"an older portal with Read only", {{layout, QStringLiteral(":close")}}, true, QStringLiteral(":close")},
        {"a value of another type", {{layout, 3u}}, false, std::nullopt},
        {"nothing set", {}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        portal.values = c.values;
        portal.onlyRead = c.onlyRead;
        int answers = 0;
        std::optional<QString> got;
        // The temporary handle may go at the end of the call; the named connection behind it stays
        // open until TearDown.
        theme::readPortalText(client(), layout.section(QLatin1Char('/'), 0, 0), layout.section(QLatin1Char('/'), 1),
            [&](std::optional<QString> text) {
                ++answers;
                got = text;
            });
        KIVO_WAIT_EQ(answers, 1);
        EXPECT_EQ(got, c.text);
    }

    // A reader whose context is gone before the answer hears nothing.
    portal.values = {{layout, QStringLiteral("close")}};
    // With ReadOne refused, the answer takes two requests, so a missing context has to be
    // respected across the fallback as well.
    portal.onlyRead = true;
    const QDBusConnection bus = client();
    bool heard = false;
    auto context = std::make_unique<QObject>();
    theme::readPortalSetting(bus, layout.section(QLatin1Char('/'), 0, 0), layout.section(QLatin1Char('/'), 1),
        [&](const theme::PortalValue&) { heard = true; }, theme::PortalStart::never, context.get());
    // The event loop has not run since the request, so no reply can have been delivered before the
    // context goes.
    context.reset();
    // The first round trip outlasts the refusal of ReadOne, the second a Read sent in response to
    // it. Only then does silence prove anything.
    ASSERT_TRUE(roundTrip(bus));
    ASSERT_TRUE(roundTrip(bus));
    EXPECT_FALSE(heard);
}

TEST(DesktopMotionRules, PortalValues)
{
    struct Case {
        QString group, key;
        QVariant value;
        std::optional<bool> reduced;
    };
    // Types are strict: a boolean is no answer for reduced-motion, nor is 0u for
    // enable-animations. A value still wrapped in a variant is unwrapped, and the right key under
    // another group is ignored.
    const Case cases[] = {
        {QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"), 1u, true},
        {QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"), 0u, false},
        {QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"), QVariant::fromValue(QDBusVariant(1u)), true},
        {QStringLiteral("org.freedesktop.appearance"), QStringLiteral("reduced-motion"), true, std::nullopt},
        {QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1u, std::nullopt},
        {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false, true},
        {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true, false},
        {QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), 0u, std::nullopt},
        {QStringLiteral("org.gnome.desktop.a11y"), QStringLiteral("enable-animations"), false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(theme::reducedMotionFrom(c.group, c.key, c.value), c.reduced) << c.group.toStdString() << " " << c.key.toStdString();
}

} // namespace

#include "desktop_motion_test.moc"

// How the desktop wants the app to look: its colour scheme and its text size, read at start and
// followed, and the theme that follows them.
TEST(DesktopLookRules, SchemeTextSizeAndTheDarkTheme)
{
    using theme::DesktopScheme;
    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    const QString interface = QStringLiteral("org.gnome.desktop.interface");
    EXPECT_EQ(theme::desktopSchemeFrom(appearance, QStringLiteral("color-scheme"), 1u), DesktopScheme::dark);
    EXPECT_EQ(theme::desktopSchemeFrom(appearance, QStringLiteral("color-scheme"), 2u), DesktopScheme::light);
    // Zero is a real answer, "no preference", while a value of the wrong type below gives no
    // answer at all.
    EXPECT_EQ(theme::desktopSchemeFrom(appearance, QStringLiteral("color-scheme"), 0u), DesktopScheme::none);
    EXPECT_EQ(theme::desktopSchemeFrom(appearance, QStringLiteral("color-scheme"), QStringLiteral("dark")), std::nullopt);
    EXPECT_EQ(theme::textScaleFrom(interface, QStringLiteral("text-scaling-factor"), 1.25), 1.25);
    // Too large a factor is cut to 3.0, but zero is rejected outright, since text of no size
    // cannot be meant. The unsigned 2 fails on its type, not on its size.
    EXPECT_EQ(theme::textScaleFrom(interface, QStringLiteral("text-scaling-factor"), 9.0), 3.0);
    EXPECT_EQ(theme::textScaleFrom(interface, QStringLiteral("text-scaling-factor"), 0.0), std::nullopt);
    EXPECT_EQ(theme::textScaleFrom(interface, QStringLiteral("text-scaling-factor"), 2u), std::nullopt);

    // Clearly dark and clearly light window colours, 32 and 240 of 255. They decide just when the
    // scheme is none.
    const QColor darkWindow(0x20, 0x20, 0x20), lightWindow(0xf0, 0xf0, 0xf0);
    EXPECT_TRUE(theme::appearsDark(DesktopScheme::dark, lightWindow)) << "the desktop's scheme wins over the palette";
    EXPECT_FALSE(theme::appearsDark(DesktopScheme::light, darkWindow));
    EXPECT_TRUE(theme::appearsDark(DesktopScheme::none, darkWindow));
    EXPECT_FALSE(theme::appearsDark(DesktopScheme::none, lightWindow));
}

TEST_F(DesktopMotionTest, TheThemeFollowsTheDesktopsSchemeAndTextSize)
{
    const QString scheme = QStringLiteral("org.freedesktop.appearance/color-scheme");
    const QString textSize = QStringLiteral("org.gnome.desktop.interface/text-scaling-factor");
    portal.values = {{scheme, 1u}};
    theme::DesktopLook look(client());
    KIVO_WAIT_EQ(look.colorScheme(), theme::DesktopScheme::dark);
    // No text size has been set, so the scale must stay at 1.
    EXPECT_EQ(look.textScale(), 1);

    theme::KivoThemeObject theme;
    theme.follow(&look);
    EXPECT_EQ(theme.colorScheme(), 1);
    const int nominal = theme.bodyMedium().font().pixelSize(); // 14 at 13/14
    EXPECT_EQ(nominal, 13);
    // Attached after follow, so that it counts rebuilds caused by the change and not those of the
    // first take-over.
    QSignalSpy rebuilt(&theme, &theme::KivoThemeObject::themeChanged);
    change(textSize, 1.5);
    KIVO_WAIT_EQ(theme.textScale(), 1.5);
    EXPECT_GE(rebuilt.count(), 1);
    // The product is 19.5, which rounds up to 20.
    EXPECT_EQ(theme.bodyMedium().font().pixelSize(), 20) << "14 × 13/14 × 1.5";
    // Plain lengths take the text scale without the 13/14: 16 × 1.5 = 24.
    EXPECT_EQ(theme.scaled(16), 24);
    change(scheme, 2u);
    KIVO_WAIT_EQ(theme.colorScheme(), 2);
    change(textSize, 1.0);
    // Returning to 13 shows that sizes are worked out from the base each time and not from the
    // last scaled size.
    KIVO_WAIT_EQ(theme.bodyMedium().font().pixelSize(), nominal);
}

// A change of theme eases from the old colours to the new ones once the root asks for it; the
// gallery and tests, which never ask, see the new colours at once.
TEST(ThemeTransition, TheColoursEaseFromTheOldThemeOnceAsked)
{
    theme::KivoThemeObject theme;
    const QColor light = theme.surface();
    theme.setDark(true);
    const QColor dark = theme.surface();
    // If both themes had the same surface, the checks on easing below would prove nothing.
    EXPECT_NE(light, dark);
    EXPECT_FALSE(theme.transitioning());

    // Goes back to light before a duration is set, so this step is immediate and the eased change
    // starts from a settled colour.
    theme.setDark(false);
    theme.setTransitionMs(200);
    QSignalSpy frames(&theme, &theme::KivoThemeObject::colorsChanged);
    theme.setDark(true);
    EXPECT_TRUE(theme.transitioning());
    // Compared as 8-bit values, so tiny differences in QColor's finer internal components do not
    // count. The end colour further down must match in full.
    EXPECT_EQ(theme.surface().rgba(), light.rgba()) << "the first frame shows the old colour";
    KIVO_WAIT_FOR(!theme.transitioning());
    EXPECT_EQ(theme.surface(), dark);
    // A start and an end signal alone would make two, so a third means at least one step between
    // them.
    EXPECT_GT(frames.count(), 2) << "colours in between, frame by frame";
}
