/*
 * Checks the size a window starts with on a given display, and how a window manager applies
 * limits, bounds and close handling to a QQuickWindow. The tests that make a window set it up
 * through the manager and read the result mostly from the window itself, so what counts is the
 * geometry Qt holds. The manager works on the window whose address it gets, so the window is
 * declared first and outlives it.
 */
#include "core/platform/window_manager.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace kivo::platform;

TEST(InitialWindowSize, NinetyPercentOfTheVisibleAreaCapped)
{
    // A visible size that is not a number gives the cap, 1200 by 780, and not 90 percent of the
    // full size, which would be 900 by 630.
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    struct Row {
        DisplayInfo display;
        QSizeF expected;
    };
    const Row rows[] = {
        {{QSizeF(2560, 1440), QSizeF(2560, 1415), {}}, QSizeF(1200, 780)},
        {{QSizeF(1280, 800), QSizeF(1280, 775), {}}, QSizeF(1152, 697.5)},
        // No visible size reported: the full size counts.
        {{QSizeF(1000, 700), std::nullopt, {}}, QSizeF(900, 630)},
        {{QSizeF(1000, 700), QSizeF(nan, nan), {}}, QSizeF(1200, 780)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(initialWindowSize(r.display), r.expected);
}

TEST(WindowManager, PreventCloseTurnsCloseIntoARequest)
{
    QQuickWindow w;
    WindowManager wm(&w);
    WindowOptions o;
    o.size = QSizeF(500, 700);
    o.minimumSize = QSizeF(360, 600);
    o.title = QStringLiteral("Kivo");
    wm.applyOptions(o);
    wm.show();
    // The spy counts only what is emitted after it is made, so it has to exist before the close.
    QSignalSpy requested(&wm, &WindowManager::closeRequested);
    wm.setPreventClose(true);
    w.close();
    EXPECT_EQ(requested.count(), 1);
    EXPECT_TRUE(w.isVisible());
    wm.setPreventClose(false);
    w.close();
    EXPECT_FALSE(w.isVisible());
}

TEST(WindowManager, SizeNeverBelowTheMinimum)
{
    QQuickWindow w;
    WindowManager wm(&w);
    wm.setMinimumSize(QSizeF(360, 600));
    wm.setSize(QSizeF(200, 300));
    EXPECT_EQ(w.size(), QSize(360, 600));
    EXPECT_EQ(w.minimumSize(), QSize(360, 600));
    EXPECT_EQ(wm.bounds().size(), QSizeF(360, 600));
}

TEST(WindowManager, AFixedSizeWindowStillTakesTheFramesItIsGiven)
{
    QQuickWindow w;
    WindowManager wm(&w);
    wm.setMinimumSize(QSizeF(360, 600));
    wm.setSize(QSizeF(900, 700));
    // Fixed at the banner's size: the limits given while fixed wait until it is resizable again.
    wm.setMinimumSize(QSizeF(380, 72));
    wm.setMaximumSize(QSizeF(380, 72));
    wm.setResizable(false);
    wm.setBounds(QRectF(884, 16, 380, 72));
    EXPECT_EQ(w.geometry(), QRect(884, 16, 380, 72));
    EXPECT_EQ(w.minimumSize(), QSize(380, 72));
    EXPECT_EQ(w.maximumSize(), QSize(380, 72));
    // The height of 130 is above the maximum of 72 set earlier: while fixed, both limits move with
    // the bounds.
    wm.setBounds(QRectF(884, 16, 380, 130));
    EXPECT_EQ(w.size(), QSize(380, 130));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());

    wm.setResizable(true);
    // The maximum goes up first, so the minimum height of 600 never meets the old maximum of 72.
    wm.setMaximumSize(QSizeF(10000, 10000));
    wm.setMinimumSize(QSizeF(360, 600));
    wm.setBounds(QRectF(100, 50, 900, 700));
    EXPECT_EQ(w.geometry(), QRect(100, 50, 900, 700));
    EXPECT_EQ(w.minimumSize(), QSize(360, 600));
    EXPECT_EQ(w.maximumSize(), QSize(10000, 10000));
}

TEST(WindowManager, ThePrimaryDisplaysVisibleCorner)
{
    const DisplayInfo d = primaryDisplay();
    ASSERT_TRUE(d.visibleSize.has_value());
    ASSERT_TRUE(d.visiblePosition.has_value());
    EXPECT_EQ(QRectF(*d.visiblePosition, *d.visibleSize), QRectF(QGuiApplication::primaryScreen()->availableGeometry()));
}
