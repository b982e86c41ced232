// The views the loupe tab bar moves without building anything again: the transform view that
// draws through a matrix computed from its size when a listenable fires, and the layout that
// keeps the loupe on its resting rectangle.
#include "features/shell/liquid_tabs/listenable_transform.h"
#include "features/shell/liquid_tabs/loupe_layout.h"
#include "features/shell/liquid_tabs/tab_selection_object.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo::liquid_tabs;

// The matrix is rebuilt by calling the function again, so changing a captured variable has no
// effect on the view until the listenable is notified.
TEST(ListenableTransform, DrawsThroughTheMatrixAgainWhenTheListenableFires)
{
    ListenableTransform view;
    Listenable changes;
    double scale = 2;
    int computed = 0;
    view.setSize(QSizeF(100, 40));
    view.setListenable(&changes);
    view.setTransform([&](QSizeF size) {
        ++computed;
        return scaleAbout(QPointF(size.width() / 2, size.height() / 2), scale);
    });
    EXPECT_TRUE(view.drawn());
    EXPECT_EQ(view.contentItem()->size(), QSizeF(100, 40));
    // Scaling by 2 about the centre (50, 20) takes the corner to 50 - 2 * 50 = -50 and 20 - 2 * 20
    // = -20. After the change to 0.5 it lands on 50 - 25 = 25 and 20 - 10 = 10.
    EXPECT_EQ(view.contentItem()->mapToItem(&view, QPointF(0, 0)), QPointF(-50, -20));

    const int before = computed;
    scale = 0.5;
    changes.notify();
    // Compared with the earlier count rather than a fixed number, because this test does not pin
    // how often the setters compute.
    EXPECT_GT(computed, before);
    EXPECT_EQ(view.contentItem()->mapToItem(&view, QPointF(0, 0)), QPointF(25, 10));
}

TEST(ListenableTransform, ASingularMatrixDrawsAndHitsNothing)
{
    ListenableTransform view;
    Listenable changes;
    double scale = 1;
    view.setSize(QSizeF(100, 40));
    view.setListenable(&changes);
    view.setTransform([&](QSizeF) {
        QMatrix4x4 m;
        // A horizontal factor of 0 flattens everything onto a line, so the matrix has no inverse
        // to map a pointer back through.
        m.scale(float(scale), 1);
        return m;
    });
    // Attached after the setters, so their own signals are not counted. The two expected at the
    // end are one for going undrawn and one for coming back.
    QSignalSpy drawn(&view, &ListenableTransform::drawnChanged);
    scale = 0;
    changes.notify();
    EXPECT_FALSE(view.drawn());
    // An invisible item is neither painted nor given pointer events.
    EXPECT_FALSE(view.contentItem()->isVisible());
    scale = 1;
    changes.notify();
    EXPECT_TRUE(view.drawn());
    EXPECT_TRUE(view.contentItem()->isVisible());
    EXPECT_EQ(drawn.count(), 2);
}

TEST(ListenableTransform, AnotherListenableMovesTheSubscription)
{
    ListenableTransform view;
    Listenable first, second;
    int computed = 0;
    view.setSize(QSizeF(10, 10));
    view.setTransform([&](QSizeF) {
        ++computed;
        return QMatrix4x4();
    });
    view.setListenable(&first);
    view.setListenable(&second);
    // Read after both subscriptions are made, so computations caused by the setters stay out of
    // the comparison.
    const int before = computed;
    first.notify();
    EXPECT_EQ(computed, before);
    second.notify();
    EXPECT_EQ(computed, before + 1);
}

TEST(LoupeLayout, KeepsItsChildOnTheRestingRectangleAsTheSelectionMoves)
{
    // The padding leaves 300 by 48, so four tabs get 75 each. Tab 1 unpressed therefore starts at
    // 4 + 75 = 79 and is 75 by 48.
    SelectionValues values { 1, 0, 0, 4 };
    TabSelection selection([&] { return values; });
    LoupeLayout layout;
    layout.setSize(QSizeF(308, 56));
    layout.setLeftPadding(4);
    layout.setTopPadding(4);
    layout.setRightPadding(4);
    layout.setBottomPadding(4);
    layout.setSelection(&selection);
    // Declared after its parent so that it is destroyed first and leaves the parent's child list;
    // the layout must not find a stack object to delete.
    QQuickItem loupe(&layout);
    EXPECT_EQ(QRectF(loupe.position(), loupe.size()), QRectF(79, 4, 75, 48));

    values = { 3, 1, 0.3, 4 };   // the jelly is drawn by the loupe's transform, not laid out
    // The selection reads the values through a reference, but the layout follows when told they
    // moved. Tab 3 starts at 4 + 3 * 75 = 229, and a full press adds 10 at each side and 9.5 above
    // and below, giving 219, -5.5, 95 by 67.
    selection.moved();
    EXPECT_EQ(QRectF(loupe.position(), loupe.size()), QRectF(4 + 225 - 10, 4 - 9.5, 95, 67));
}

TEST(TabSelection, ForQmlTheShapesFollowTheArea)
{
    SelectionValues values { 0, 1, 0.2, 2 };
    TabSelection selection([&] { return values; });
    QSignalSpy changed(&selection, &TabSelection::changed);
    selection.setArea(QSizeF(200, 40));
    EXPECT_EQ(changed.count(), 1);
    // Two tabs share 200, so tab 0 is 100 by 40 before the full press grows it to 120 by 59.
    EXPECT_EQ(selection.restingRect(), QRectF(-10, -9.5, 120, 59));
    EXPECT_EQ(selection.platterOpacity(), 0);
    values.press = 0.25;
    selection.moved();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(selection.platterOpacity(), 0.75);
    // The loupe's own squash, about the centre of its box.
    const QMatrix4x4 m = selection.jellyTransform()->at(QSizeF(100, 50));
    EXPECT_NEAR(m.map(QPointF(50, 25)).x(), 50, 1e-4);
    EXPECT_NEAR(m.map(QPointF(50, 25)).y(), 25, 1e-4);
    // A jelly of 0.2 keeps 0.96 of the width and 0.8 of the height, so the corner (100, 50) moves
    // to (98, 45). The tolerance is wide because QMatrix4x4 holds floats.
    EXPECT_NEAR(m.map(QPointF(100, 50)).x(), 50 + 50 * 0.96, 1e-4);
    EXPECT_NEAR(m.map(QPointF(100, 50)).y(), 25 + 25 * 0.8, 1e-4);
}
