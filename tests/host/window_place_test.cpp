// The main window's size and place across restarts: the file, and how a saved frame is fitted
// to the screens there are at the next start.
#include "window_place.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo::host;

TEST(WindowPlace, ASavedFrameIsFittedToTheScreensThereAreNow)
{
    const QRect laptop(0, 0, 1920, 1050);      // below it a panel
    const QRect monitor(1920, 0, 2560, 1410);  // to the right
    const QSize minimum(360, 600);
    struct Case {
        const char* name;
        QRect frame;
        QList<QRect> screens;
        std::optional<QRect> fitted;
    };
    const Case cases[] = {
        {"inside a screen: as it was", {200, 100, 900, 700}, {laptop}, QRect(200, 100, 900, 700)},
        {"on the second screen", {2200, 300, 1000, 800}, {laptop, monitor}, QRect(2200, 300, 1000, 800)},
        {"that screen is gone", {2200, 300, 1000, 800}, {laptop}, std::nullopt},
        {"only a sliver left on a screen", {1900, 300, 1000, 800}, {laptop}, std::nullopt},
        {"hanging off the left and top edges", {-300, -50, 900, 700}, {laptop}, QRect(0, 0, 900, 700)},
        {"hanging off the bottom", {200, 800, 900, 700}, {laptop}, QRect(200, 350, 900, 700)},
        {"larger than the screen", {100, 100, 2400, 1300}, {laptop}, QRect(0, 0, 1920, 1050)},
        {"smaller than the window may be", {200, 100, 200, 300}, {laptop}, QRect(200, 100, 360, 600)},
        {"across two screens: onto the one holding most", {1700, 100, 1000, 800}, {laptop, monitor},
            QRect(1920, 100, 1000, 800)},
        {"no screens", {200, 100, 900, 700}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitToScreens(c.frame, c.screens, minimum), c.fitted) << c.name;
}

TEST(WindowPlace, TheFileKeepsThePlaceAndAnUnusableOneIsIgnored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/window.json"));
    EXPECT_FALSE(readWindowPlace(path)) << "nothing saved yet";
    const WindowPlace place{QRect(-40, 30, 1000, 720), true};
    ASSERT_EQ(writeWindowPlace(path, place), QString());
    EXPECT_EQ(readWindowPlace(path), place);

    for (const char* text : {"", "[]", R"({"x": 1, "y": 2, "width": 300})", R"({"x": 1, "y": 2, "width": 0, "height": 9})",
             R"({"x": "1", "y": 2, "width": 300, "height": 400})"}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        EXPECT_FALSE(readWindowPlace(path)) << text;
    }
}
