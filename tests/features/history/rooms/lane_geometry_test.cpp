// A room story lane's geometry: times to x in both directions, the presence window's track,
// dots and marks, the smallest turn, the played and the coming turns.
#include "features/history/rooms/lane_geometry.h"

#include <gtest/gtest.h>

using namespace kivo::history;
using namespace std::chrono_literals;

TEST(LaneGeometry, TurnsAndPlayheadRunWithTheTextDirection)
{
    const QList<Span> turns{{10s, 20s}, {50s, 50001ms}};
    const LaneGeometry ltr = laneGeometry(turns, std::nullopt, 100s, 30s, 200, 26, false);
    ASSERT_EQ(ltr.turns.size(), 2);
    EXPECT_EQ(ltr.turns[0].rect, QRectF(20, 6, 20, 14));
    EXPECT_TRUE(ltr.turns[0].done);
    EXPECT_EQ(ltr.turns[1].rect, QRectF(100, 6, 3, 14)); // 1 ms widened to 3 px
    EXPECT_FALSE(ltr.turns[1].done);
    EXPECT_EQ(ltr.playheadX, 60.0);
    EXPECT_TRUE(ltr.dots.isEmpty()); // the whole part: no dotted line, no marks
    EXPECT_FALSE(ltr.joinX);
    EXPECT_EQ(ltr.track, QRectF(0, 10, 200, 6));

    const LaneGeometry rtl = laneGeometry(turns, std::nullopt, 100s, 30s, 200, 26, true);
    EXPECT_EQ(rtl.turns[0].rect, QRectF(160, 6, 20, 14));
    EXPECT_EQ(rtl.playheadX, 140.0);
    EXPECT_TRUE(laneGeometry(turns, std::nullopt, 100s, std::nullopt, 200, 26, false).turns[1].done);
}

TEST(LaneGeometry, PresenceWindowMarksAndDots)
{
    // Joined 25 s in and stayed to the end: a join mark, dots before the window only.
    const LaneGeometry g = laneGeometry({}, std::make_pair(25s, 100s), 100s, std::nullopt, 100, 26, false);
    EXPECT_EQ(g.joinX, 25.0);
    EXPECT_FALSE(g.leaveX);
    EXPECT_EQ(g.track, QRectF(25, 10, 75, 6));
    EXPECT_EQ(g.dots, (QList<double>{2, 8, 14, 20}));

    const LaneGeometry rtl = laneGeometry({}, std::make_pair(25s, 100s), 100s, std::nullopt, 100, 26, true);
    EXPECT_EQ(rtl.joinX, 75.0);
    EXPECT_EQ(rtl.track, QRectF(0, 10, 75, 6));
    EXPECT_EQ(rtl.dots, (QList<double>{80, 86, 92, 98}));
}

TEST(LaneGeometry, PointerTimes)
{
    EXPECT_EQ(laneTimeAt(50, 200, 100s, false), 25s);
    EXPECT_EQ(laneTimeAt(195, 200, 100s, true), 2500ms); // near the right edge: near the start
    EXPECT_EQ(laneTimeAt(-10, 200, 100s, false), 0s);
    EXPECT_EQ(laneTimeAt(500, 200, 100s, false), 100s);
    EXPECT_EQ(laneTimeAt(10, 0, 100s, false), 0s);
    EXPECT_EQ(laneX(5s, 0s, 200, false), 0.0);
}
