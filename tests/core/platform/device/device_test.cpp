/*
 * Covers the device side of the app as it behaves on a desktop: contact lookup by number, the
 * profile photo and the hooks that have no phone behind them. Pictures are drawn in memory,
 * encoded as PNG and passed through the real code, and the result is judged by its size and
 * colours. The callbacks here are expected to run before the call returns, so the tests check
 * their results at once, without an event loop.
 */
#include "core/platform/device_contacts.h"
#include "core/platform/device_hooks.h"
#include "core/platform/profile_photo.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::platform;
using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray png(const QImage& image)
{
    // The buffer writes straight into this array, so no file is needed.
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return out;
}

// Red left of x0, green from x0 to x1, blue from x1 on.
QImage bands(int w, int h, int x0, int x1)
{
    // With x0 350 and x1 1250 in a width of 1600, the bands are 350 red, 900 green and 350 blue. A
    // crop that is off to one side therefore shows red or blue.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, x0, h, Qt::red);
    p.fillRect(x0, 0, x1 - x0, h, Qt::green);
    p.fillRect(x1, 0, w - x1, h, Qt::blue);
    return img;
}

TEST(DeviceContactsKey, FoldsDigitsAndKeepsTheLastTen)
{
    struct Case {
        QString number;
        std::optional<QString> key;
    };
    // The national and the international form of a number meet in one key: 09121234567 loses its
    // leading 0, and +98 912 123 4567, twelve digits once the signs are gone, loses 98. A short
    // number such as 101 stays whole. Text without digits has no key at all, which is not the same
    // as an empty key.
    const Case cases[] = {
        {u"09121234567"_s, u"9121234567"_s},
        {u"۰۹۱۲۱۲۳۴۵۶۷"_s, u"9121234567"_s},
        {u"٠٩١٢١٢٣٤٥٦٧"_s, u"9121234567"_s},
        {u"+98 912 123 4567"_s, u"9121234567"_s},
        {u"(021) 9100-1001"_s, u"2191001001"_s},
        {u"101"_s, u"101"_s},
        {u"office"_s, std::nullopt},
        {u""_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceContacts::key(c.number), c.key) << c.number.toStdString();
}

TEST(DeviceContactsLookup, AnswersFromKnownNamesOnly)
{
    EXPECT_FALSE(DeviceContacts::empty().find(u"09121234567"_s));
    std::optional<DeviceContacts> loaded;
    DeviceContacts::load([&](DeviceContacts c) { loaded = c; });
    // Checked right after load(), so the callback has to come within the call.
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->byNumber.isEmpty() && loaded->people.isEmpty());

    ContactNames names = withDeviceContacts({{u"101"_s, u"Sara"_s}}, DeviceContacts::empty());
    EXPECT_EQ(names[u"101"_s], u"Sara"_s);
    EXPECT_EQ(names[u"09121234567"_s], std::nullopt);
    names.insert(u"*91"_s, u"Take over"_s);
    // The keys come back sorted and not in the order of insertion: "*" stands before "1" in the
    // character set.
    EXPECT_EQ(names.keys(), (QStringList{u"*91"_s, u"101"_s}));
    names.remove(u"101"_s);
    EXPECT_EQ(names[u"101"_s], std::nullopt);

    // A phone's address book would answer through its number key.
    DeviceContacts book;
    // The book is filled under the ten-digit key, while the lookup below uses the number as
    // written. It matches because the number is folded to its key first.
    book.byNumber.insert(u"9121234567"_s, DeviceContact{u"Ali"_s});
    EXPECT_EQ(withDeviceContacts({}, book)[u"+98 912 123 4567"_s], u"Ali"_s);
}

TEST(DeviceContactsProvider, IsEmptyOnTheDesktop)
{
    state::Container c;
    // The listener keeps the provider in use while its value is read.
    auto keep = c.listen(deviceContactsProvider, [](const state::AsyncValue<DeviceContacts>&) {});
    const auto v = c.read(deviceContactsProvider);
    ASSERT_TRUE(v.settled());
    EXPECT_TRUE(v.settled()->byNumber.isEmpty());
}

TEST(SquarePng, TakesTheCentredSquareAt256)
{
    struct Case {
        const char* name;
        QImage image;
    };
    // The side of the square is the shorter edge, and the rest is cut off evenly: for 40 x 20 that
    // is 20 wide from x 10 to x 30, then enlarged to 256.
    const Case cases[] = {
        // The 900 x 900 square from x 350 to x 1250 is all green.
        {"landscape", bands(1600, 900, 350, 1250)},
        {"portrait", bands(300, 900, 0, 300)},
        {"square", bands(400, 400, 0, 400)},
        {"small", bands(40, 20, 10, 30)},
    };
    for (const Case& c : cases) {
        const QImage out = QImage::fromData(squarePng(png(c.image)), "PNG");
        ASSERT_EQ(out.size(), QSize(256, 256)) << c.name;
        // Points at and near the left and right edges catch a crop that is off by a little. The
        // colour limits leave room for the blending that scaling brings.
        for (QPoint at : {QPoint(0, 0), QPoint(1, 128), QPoint(128, 128), QPoint(254, 128), QPoint(255, 255)}) {
            const QColor px = out.pixelColor(at);
            EXPECT_TRUE(px.green() > 200 && px.red() < 40 && px.blue() < 40)
                << c.name << " at " << at.x() << "," << at.y() << ": " << px.name().toStdString();
        }
    }
    EXPECT_THROW(squarePng("not a picture"), PictureError);
}

TEST(ProfilePhoto, PicksAndSquaresOrLeavesThePictureAlone)
{
    // The outer optional tells whether done was called at all, the inner one whether it brought a
    // picture.
    std::optional<std::optional<QByteArray>> got;
    std::exception_ptr error;
    auto done = [&](std::optional<QByteArray> p, std::exception_ptr e) {
        got = p;
        error = e;
    };

    pickProfilePhoto([](auto answer) { answer(std::nullopt); }, done);
    ASSERT_TRUE(got);
    EXPECT_FALSE(*got) << "cancelled: nothing to upload";

    pickProfilePhoto([](auto answer) { answer(png(bands(3200, 1800, 700, 2500))); }, done);
    ASSERT_TRUE(got && *got);
    EXPECT_EQ(QImage::fromData(**got, "PNG").size(), QSize(256, 256));

    // The round before left a picture in got, so finding none now shows that done was called
    // again, this time with an error.
    pickProfilePhoto([](auto answer) { answer(QByteArray("garbage")); }, done);
    EXPECT_FALSE(*got);
    EXPECT_THROW(std::rethrow_exception(error), PictureError);
}

TEST(DeviceHooks, AnswerAsTheDesktopDoes)
{
    std::optional<bool> locked;
    PhoneService::leaveIfLocked([&](bool l) { locked = l; });
    EXPECT_EQ(locked, false);
    EXPECT_EQ(PhoneService::deviceName(), std::nullopt);
    EXPECT_EQ(MicMeter::level(), 0.0);
    PushToken::reset();
    EXPECT_EQ(PushToken::token(), std::nullopt);
    EXPECT_EQ(AppUpdates::current(), std::nullopt);

    state::Container c;
    const DeviceSetupState setup = c.read(deviceSetupProvider);
    // Loaded with nothing available is a finished state, not one still waiting.
    EXPECT_TRUE(setup.loaded);
    EXPECT_TRUE(setup.available.isEmpty());
    EXPECT_TRUE(setup.toPrompt().isEmpty()) << "the setup sheet is never offered";

    auto keep = c.listen(appUpdateProvider, [](const auto&) {});
    const auto update = c.read(appUpdateProvider);
    ASSERT_TRUE(update.settled());
    // Two layers again: the provider has settled, and the value it settled on is that there is no
    // update.
    EXPECT_FALSE(*update.settled());
}

TEST(DeviceSetupStateRules, ToPromptKeepsOrderAndSkipsDoneAndPrompted)
{
    DeviceSetupState s;
    // Being in either of the two sets is enough to drop an item. What remains keeps the order of
    // the list.
    s = s.copyWith(QList<SetupItem>{SetupItem::background, SetupItem::notifications, SetupItem::microphone, SetupItem::contacts},
        QSet<SetupItem>{SetupItem::notifications}, QSet<SetupItem>{SetupItem::contacts}, true);
    EXPECT_EQ(s.toPrompt(), (QList<SetupItem>{SetupItem::background, SetupItem::microphone}));
}

} // namespace
