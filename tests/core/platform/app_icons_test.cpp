/*
 * Checks the holiday calendar, the icon catalogue and the manager that tells the host which app
 * icon to show. The first two are plain calls compared with tables. For the manager, a fixture
 * puts a store in a temporary folder, a fake clock and a fake host into one container; the tests
 * then change settings, move the clock or signal a resume. What the manager decided is read back
 * from the calls the fake host recorded, with each picture turned into an icon id again. A test's
 * day or settings file has to be in place before startManager().
 */
#include "core/l10n/preference_providers.h"
#include "core/platform/app_icon_manager.h"
#include "core/platform/app_icons.h"
#include "core/platform/device_hooks.h"
#include "core/platform/host_channels.h"
#include "core/state/fake_clock.h"
#include "fake_host.h"
#include "wait.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo::platform;
using kivo::platform::test::FakeHost;
namespace st = kivo::state;
namespace l10n = kivo::l10n;

namespace kivo::platform {
// GoogleTest finds this printer through the namespace of its argument, so it has to stand in the
// namespace of Holiday.
void PrintTo(const Holiday& h, std::ostream* os) { *os << h.key.toStdString(); }
} // namespace kivo::platform

namespace {
const QString kIcon = QStringLiteral("kivo/app_icon");

std::optional<Holiday> holiday(const char* id, const char* key)
{
    return Holiday{QString::fromLatin1(id), QString::fromLatin1(key)};
}
} // namespace

TEST(AppIcons, HolidayCalendar)
{
    struct Row {
        QDate day;
        std::optional<Holiday> holiday;
    };
    // A key is the holiday's id and the first day of its window, without padding zeros, and it
    // stays the same through the window: 27 January 2031 still answers ramadan:2030-12-25, across
    // the turn of the year. Rows sit on both sides of the edges: yalda holds from 18 to 22
    // December 2026, while 17 and 23 December have no holiday.
    const Row rows[] = {
        {QDate(2026, 3, 15), holiday("ramadan", "ramadan:2026-2-17")},
        {QDate(2026, 3, 16), holiday("nowruz", "nowruz:2026-3-16")}, // 25 Esfand 1404 begins later than Ramadan
        {QDate(2026, 3, 20), holiday("nowruz", "nowruz:2026-3-16")},
        {QDate(2026, 3, 21), holiday("nowruz", "nowruz:2026-3-16")}, // 1 Farvardin 1405
        {QDate(2026, 3, 24), holiday("nowruz", "nowruz:2026-3-16")},
        {QDate(2026, 4, 2), holiday("nowruz", "nowruz:2026-3-16")},   // 13 Farvardin
        {QDate(2026, 4, 3), std::nullopt},
        {QDate(2026, 2, 16), std::nullopt},
        {QDate(2026, 2, 17), holiday("ramadan", "ramadan:2026-2-17")},
        {QDate(2026, 10, 4), std::nullopt},
        {QDate(2026, 10, 5), holiday("mehregan", "mehregan:2026-10-5")}, // 13 Mehr 1405
        {QDate(2026, 10, 9), holiday("mehregan", "mehregan:2026-10-5")},
        {QDate(2026, 10, 10), std::nullopt},
        {QDate(2026, 12, 17), std::nullopt},
        {QDate(2026, 12, 18), holiday("yalda", "yalda:2026-12-18")}, // 27 Azar
        {QDate(2026, 12, 22), holiday("yalda", "yalda:2026-12-18")}, // 1 Dey
        {QDate(2026, 12, 23), std::nullopt},
        {QDate(2027, 3, 1), holiday("ramadan", "ramadan:2027-2-7")},
        {QDate(2030, 12, 31), holiday("ramadan", "ramadan:2030-12-25")},
        {QDate(2031, 1, 27), holiday("ramadan", "ramadan:2030-12-25")},
        {QDate(2032, 1, 5), std::nullopt},
        {QDate(2032, 2, 10), std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(activeHoliday(r.day), r.holiday) << r.day.toString(Qt::ISODate).toStdString();
    // The local calendar day counts, whatever the time of day.
    EXPECT_EQ(activeHoliday(QDateTime(QDate(2026, 3, 21), QTime(23, 59))), holiday("nowruz", "nowruz:2026-3-16"));
}

TEST(AppIcons, CatalogueAndPictures)
{
    EXPECT_EQ(appIconLabel(QStringLiteral("ramadan")), QStringLiteral("Ramadan & Eid"));
    EXPECT_EQ(appIconLabel(QStringLiteral("ursa")), QStringLiteral("Ursa Major"));
    // An unknown id falls back to the app's own name instead of an empty label.
    EXPECT_EQ(appIconLabel(QStringLiteral("no-such-icon")), QStringLiteral("Kivo"));
    QStringList ids;
    for (const auto* list : {&appIconChoices(), &holidayIconChoices()})
        for (const AppIconChoice& c : *list)
            ids << c.id;
    // The order counts too: the free choices first, then the holiday icons. A new icon has to be
    // added here, and the picture checks below then cover it as well.
    EXPECT_EQ(ids, (QStringList{"default", "ursa", "lacquer", "winter", "gold", "neon", "paper", "dark", "nowruz",
                       "yalda", "mehregan", "ramadan"}));
    // Every icon has both pictures, square, with a see-through corner around its rounded face.
    for (const QString& id : ids) {
        for (const QString& path : {appIconAsset(id), appIconPickerAsset(id)}) {
            const QImage picture(path);
            // A missing or unreadable file gives a null image. The test stops here because the
            // pixel reads below need a real one.
            ASSERT_FALSE(picture.isNull()) << path.toStdString();
            EXPECT_EQ(picture.width(), picture.height()) << path.toStdString();
            EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << path.toStdString();
            // This point lies on the middle line, an eighth above the bottom edge: (256, 448) in a
            // picture of 512. It has to be fully opaque, so the face must reach down that far.
            EXPECT_EQ(qAlpha(picture.pixel(picture.width() / 2, picture.height() - picture.height() / 8)), 255)
                << path.toStdString();
        }
    }
}

class IconManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The channel is served before a manager exists, so its first call is already recorded.
        // Each method on it answers null.
        host.serve(kIcon);
        container.overrideWith(l10n::languageStoreProvider, st::overrideValue(l10n::languageStoreProvider, store));
        container.overrideWith(st::clockProvider, st::overrideValue(st::clockProvider, std::shared_ptr<st::Clock>(clock)));
        container.overrideWith(hostMessengerProvider, st::overrideValue(hostMessengerProvider, host.app()));
    }
    void writeFile(const QByteArray& json)
    {
        // Call this before startManager(). A failed open ends just this helper, not the test, but
        // still marks the test as failed.
        QFile f(store->filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    void startManager()
    {
        // The subscription is kept in the fixture, so the manager lives through the whole test and
        // not just through this method.
        keep = container.keepAlive(appIconManagerProvider);
        // The store has to finish its work and queued events have to run before the clock moves,
        // so that the manager's settling time is counted from a state that includes the saved
        // settings.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->isIdle(); }, 5000));
        QCoreApplication::processEvents();
        clock->advance(AppIconManager::settle);
    }
    // What the host was asked to show, in order: an icon id by its picture, "default" for null.
    QStringList shown()
    {
        QStringList out;
        for (const FakeHost::Call& c : host.callsOf(kIcon)) {
            if (c.method != QLatin1String("set"))
                continue;
            // An invalid QVariant is how a null argument arrives, and null stands for the default
            // icon.
            if (!c.argument.isValid()) {
                out << QStringLiteral("default");
                continue;
            }
            QString id = QStringLiteral("?");
            for (const auto* list : {&appIconChoices(), &holidayIconChoices()})
                for (const AppIconChoice& choice : *list) {
                    // The host gets the bytes of a picture and no id, so the id is found by
                    // comparing those bytes with each asset file. A picture that matches none
                    // stays "?".
                    QFile f(appIconAsset(choice.id));
                    if (f.open(QIODevice::ReadOnly) && f.readAll() == c.argument.toByteArray())
                        id = choice.id;
                }
            out << id;
        }
        return out;
    }
    // Waits until the host has been asked `n` times, then for one more round trip through the
    // same channel so a call that should not come would have come.
    QStringList shownAfter(qsizetype n)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return host.callsOf(kIcon).size() >= n; }, 10000));
        bool marker = false;
        // The fake host has no answer for this method and replies null, which is enough to end the
        // wait. shown() passes over it because it is not "set".
        callHost(host.app(), kIcon, QStringLiteral("marker"), {}, [&](const QVariant&) { marker = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return marker; }, 10000));
        QStringList out = shown();
        out.removeAll(QStringLiteral("?"));
        return out;
    }
    void setDay(const QDate& day)
    {
        // The member and the override must be the same clock, or advance() would move one the
        // manager does not read. Call this before startManager().
        clock = std::make_shared<st::FakeClock>(QDateTime(day, QTime(10, 0)));
        container.overrideWith(st::clockProvider, st::overrideValue(st::clockProvider, std::shared_ptr<st::Clock>(clock)));
    }
    QByteArray savedFile() const
    {
        QFile f(store->filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    // Built from dir.path(), so dir has to be declared above it.
    std::shared_ptr<l10n::PreferenceStore> store = std::make_shared<l10n::PreferenceStore>(dir.path(), QStringLiteral("language.json"));
    std::shared_ptr<st::FakeClock> clock = std::make_shared<st::FakeClock>(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    FakeHost host;
    st::Container container;
    // Declared last and so destroyed first: the subscription ends while the container, the host
    // and the clock still exist.
    st::Subscription keep;
};

TEST_F(IconManagerTest, TheDefaultIconOutsideHolidaysSendsNothing)
{
    startManager();
    container.notifier(l10n::holidayIconsProvider).set(false);
    container.notifier(l10n::holidayIconsProvider).set(true);
    AppLifecycle::instance()->resumed();
    // Waiting for zero calls returns at once, so it is the marker's round trip that gives an
    // unwanted call time to show up.
    EXPECT_EQ(shownAfter(0), QStringList());
}

TEST_F(IconManagerTest, AHolidayShowsItsIconUntilTurnedOff)
{
    setDay(QDate(2026, 3, 21));
    startManager();
    EXPECT_EQ(shownAfter(1), QStringList{QStringLiteral("nowruz")});
    // The clock stands still from here on, so a change of the setting has to reach the host
    // without a timer. With no icon picked, turning holidays off leads back to the default.
    container.notifier(l10n::holidayIconsProvider).set(false);
    EXPECT_EQ(shownAfter(2), (QStringList{QStringLiteral("nowruz"), QStringLiteral("default")}));
    container.notifier(l10n::holidayIconsProvider).set(true);
    EXPECT_EQ(shownAfter(3), (QStringList{QStringLiteral("nowruz"), QStringLiteral("default"), QStringLiteral("nowruz")}));
}

TEST_F(IconManagerTest, APickDuringAHolidaySkipsItUntilItsNextTime)
{
    setDay(QDate(2026, 12, 20));
    startManager();
    EXPECT_EQ(shownAfter(1), QStringList{QStringLiteral("yalda")});
    container.notifier(l10n::appIconProvider).set(QStringLiteral("gold"));
    EXPECT_EQ(shownAfter(2), (QStringList{QStringLiteral("yalda"), QStringLiteral("gold")}));
    // The pick is written to disk in the background, so the file is read once the store is idle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->isIdle(); }, 5000));
    EXPECT_TRUE(savedFile().contains(R"("holidaySkip":"yalda:2026-12-18")")) << savedFile().constData();

    // After the window, and at the next Nowruz, taken up at the next resume.
    clock->advance(std::chrono::hours(24 * 3));
    // 20 December and three days is 23 December, just past the window. The picked icon is already
    // showing, so the count stays at two.
    AppLifecycle::instance()->resumed();
    EXPECT_EQ(shownAfter(2).size(), 2);
    // Ninety days on is 23 March 2027. The saved skip names the Yalda window of 2026, so it does
    // not hold back Nowruz.
    clock->advance(std::chrono::hours(24 * 90));
    AppLifecycle::instance()->resumed();
    EXPECT_EQ(shownAfter(3).last(), QStringLiteral("nowruz"));
}

TEST_F(IconManagerTest, TheSavedSkipAndChoiceAreReadBeforeAnythingIsSent)
{
    setDay(QDate(2026, 3, 21));
    // The skip names the very window that 21 March 2026 falls in, so the picked icon wins. A
    // single "neon" shows that the holiday icon was not sent first.
    writeFile(R"({"appIcon":"neon","holidaySkip":"nowruz:2026-3-16"})");
    startManager();
    EXPECT_EQ(shownAfter(1), QStringList{QStringLiteral("neon")});
    container.notifier(l10n::appIconProvider).set(QStringLiteral("default"));
    EXPECT_EQ(shownAfter(2), (QStringList{QStringLiteral("neon"), QStringLiteral("default")}));
}
