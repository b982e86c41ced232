// Rows and clusters of faces, and the rings that overlapping faces bite out of the ones below.
#include "core/widgets/face_packing.h"

#include <gtest/gtest.h>

using namespace kivo::widgets::faces;

TEST(FaceRow, WidthAndPlacesInBothDirections)
{
    // Zero faces need their own case: the width formula would give 18 - 12.96 = 5.04 for an empty
    // row.
    EXPECT_TRUE(faceRow(0, 18, 0.72, false).spots.empty());
    EXPECT_EQ(faceRow(0, 18, 0.72, false).size, QSizeF(0, 0));
    EXPECT_EQ(faceRow(1, 18, 0.72, false).size, QSizeF(18, 18));

    const Group ltr = faceRow(3, 18, 0.72, false);
    EXPECT_NEAR(ltr.size.width(), 43.92, 1e-9);
    EXPECT_DOUBLE_EQ(ltr.spots[0].centre.x(), 9);
    EXPECT_NEAR(ltr.spots[2].centre.x(), 34.92, 1e-9);

    // Right to left mirrors the places but not the order of the spots: spot 0 is still the first
    // face, now at 43.92 - 9 = 34.92.
    const Group rtl = faceRow(3, 18, 0.72, true);
    EXPECT_NEAR(rtl.spots[0].centre.x(), 34.92, 1e-9) << "the first face at the start edge";
    EXPECT_DOUBLE_EQ(rtl.spots[2].centre.x(), 9);
    for (const Spot& s : rtl.spots)
        EXPECT_DOUBLE_EQ(s.centre.y(), 9);
}

TEST(FaceRow, EachFaceIsBittenOnlyByTheOneLaidOverIt)
{
    const Group g = faceRow(3, 18, 0.72, false);
    ASSERT_EQ(g.spots[0].bites.size(), 1u);
    ASSERT_EQ(g.spots[1].bites.size(), 1u);
    EXPECT_TRUE(g.spots[2].bites.empty()) << "the last face is never cut";
    // Face 1 sits 12.96 to the right; the bite keeps a 1.5 ring (0.06 x 18 is less).
    const Bite& b = g.spots[0].bites[0];
    // A bite's centre is measured from the corner of the bitten face's own box, not from the row.
    // For face 0 in a left-to-right row the two agree; the mirrored row below tells them apart.
    EXPECT_NEAR(b.centre.x(), 12.96 + 9, 1e-9);
    EXPECT_DOUBLE_EQ(b.centre.y(), 9);
    EXPECT_DOUBLE_EQ(b.radius, 9 + 1.5);

    const Group mirrored = faceRow(2, 18, 0.72, true);
    // The two faces sit at 21.96 and 9 in the row, so in face 0's box the biting face is centred
    // at 9 - 12.96 = -3.96, outside the box.
    EXPECT_NEAR(mirrored.spots[0].bites[0].centre.x(), 9 - 12.96, 1e-9) << "in right-to-left the bite is on the left";
}

TEST(FaceCluster, PacksUpToFourAndABubbleForTheRest)
{
    struct Row {
        int n;
        int faces;
        double diameter;
        int more;
    };
    // Faces and the bubble's number add up to n. From five on, the bubble takes the fourth place,
    // so 9 gives 3 faces and "6 more" at the four-face diameter.
    const Row rows[] = { { 1, 1, 60, 0 }, { 2, 2, 39.6, 0 }, { 3, 3, 32.4, 0 }, { 4, 4, 27.6, 0 }, { 5, 3, 27.6, 2 },
        { 9, 3, 27.6, 6 } };
    for (const Row& r : rows) {
        const Group g = faceCluster(r.n, 60);
        EXPECT_EQ(g.size, QSizeF(60, 60)) << r.n;
        int faces = 0;
        int more = 0;
        for (const Spot& s : g.spots) {
            EXPECT_NEAR(s.diameter, r.diameter, 1e-9) << r.n;
            // A negative face index marks the bubble; only then is its count read.
            if (s.face >= 0)
                ++faces;
            else
                more = s.more;
        }
        EXPECT_EQ(faces, r.faces) << r.n;
        EXPECT_EQ(more, r.more) << r.n;
    }
    EXPECT_TRUE(faceCluster(0, 60).spots.empty());
    EXPECT_EQ(moreText(2), QStringLiteral("+2"));
}

TEST(FaceCluster, PlacesAndBites)
{
    const Group one = faceCluster(1, 60);
    EXPECT_EQ(one.spots[0].centre, QPointF(30, 30));
    EXPECT_TRUE(one.spots[0].bites.empty()) << "a single face is whole";

    // Two faces overlap in the middle: the first is bitten by the second.
    const Group two = faceCluster(2, 60);
    // Discs of 39.6 in opposite corners have centres 19.8 from the edges. They lie about 28.8
    // apart, less than 39.6, so they overlap.
    EXPECT_EQ(two.spots[0].centre, QPointF(19.8, 19.8));
    EXPECT_EQ(two.spots[1].centre, QPointF(40.2, 40.2));
    ASSERT_EQ(two.spots[0].bites.size(), 1u);
    // Here the proportional ring wins over the 1.5 minimum: 0.06 x 39.6 = 2.376.
    EXPECT_NEAR(two.spots[0].bites[0].radius, 19.8 + 0.06 * 39.6, 1e-9);
    EXPECT_TRUE(two.spots[1].bites.empty());

    const Group three = faceCluster(3, 60);
    EXPECT_EQ(three.spots[0].centre, QPointF(30, 16.2));
    EXPECT_EQ(three.spots[1].centre, QPointF(16.2, 43.8));
    EXPECT_EQ(three.spots[2].centre, QPointF(43.8, 43.8));

    // The 2 by 2 grid's faces keep apart: nothing to bite.
    const Group four = faceCluster(4, 60);
    // Grid cells are 30 wide and the discs 27.6, which leaves 2.4 between neighbours.
    EXPECT_EQ(four.spots[3].centre, QPointF(45, 45));
    for (const Spot& s : four.spots)
        EXPECT_TRUE(s.bites.empty());
}

TEST(FaceCutout, FacesThatOnlyTouchKeepTheirCircle)
{
    std::vector<Spot> spots{ { QPointF(10, 10), 20, 0, 0, {} }, { QPointF(30, 10), 20, 1, 0, {} } };
    cutOut(spots);
    EXPECT_TRUE(spots[0].bites.empty());
    // Centres 20 apart equal the two radii added, which is touching; 19.99 is already an overlap.
    spots[1].centre.setX(29.99);
    cutOut(spots);
    EXPECT_EQ(spots[0].bites.size(), 1u);
}
