/*
 * Sends values to the "set" method of the icon channel over an in-process messenger and compares
 * the centre pixel of the application's and the window's icon with the expected colour. The
 * pictures are one solid colour, so a single pixel tells them apart. A second test hands an
 * oversized picture straight to the icon builder and checks the sizes it offers.
 */
#include "app_icon.h"
#include "core/channel/local_messenger.h"
#include "host_test_util.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

QByteArray png(QColor colour, QSize size = {64, 64})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QRgb centre(const QIcon& icon) { return icon.pixmap(32, 32).toImage().pixel(16, 16); }

} // namespace

// The chosen picture is also kept for the desktop's entries: in a data folder of the test's own.
struct ScratchData {
    QTemporaryDir dir;
    ScratchData() { qputenv("XDG_DATA_HOME", dir.path().toUtf8()); }
    ~ScratchData() { qunsetenv("XDG_DATA_HOME"); }
};

TEST(AppIcon, PictureBytesBecomeTheIconAndAnythingElseBringsOurOwnBack)
{
    ScratchData data;
    QWindow window;
    channel::LocalMessenger link;
    auto ch = host::serveAppIcon(link.host(), &window);
    const QRgb own = centre(host::ownIcon());
    ASSERT_NE(qAlpha(own), 0) << "our own icon did not render";

    struct Case {
        const char* name;
        QVariant argument;
        QRgb shown;
    };
    // Pictures and unusable values alternate, so our own icon coming back shows as a change and
    // not as something left from the case before.
    const Case cases[] = {
        {"a red PNG", png(Qt::red), qRgb(255, 0, 0)},
        {"null", QVariant(), own},
        {"a green PNG", png(Qt::green), qRgb(0, 255, 0)},
        {"bytes that are no picture", QByteArray("\x89PNG\r\n\x1a\n broken"), own},
        {"a blue PNG", png(Qt::blue), qRgb(0, 0, 255)},
        {"text", QStringLiteral("kivo"), own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The helper's "no reply" and "timed out" texts are valid variants, so an invalid one
        // proves that a null answer really arrived.
        EXPECT_FALSE(test::callHost(link.app(), "kivo/app_icon", "set", c.argument).isValid());
        EXPECT_EQ(centre(QGuiApplication::windowIcon()), c.shown);
        EXPECT_EQ(centre(window.icon()), c.shown);
    }
}

TEST(AppIcon, ALargePictureIsKeptAtIconSizes)
{
    ScratchData data;
    const QIcon icon = host::iconFromImage(png(Qt::red, {2048, 1024}));
    ASSERT_FALSE(icon.availableSizes().isEmpty());
    for (const QSize& s : icon.availableSizes())
        EXPECT_LE(std::max(s.width(), s.height()), 256);
    // 2048 by 1024 divided by 8 is 256 by 128: the longer side meets the limit and the 2:1 shape
    // is kept.
    EXPECT_EQ(icon.availableSizes().last(), QSize(256, 128));
}
