// A toast's kind, stay, size and motion, and the one toast of the process: updates in place,
// replacement, and the times of its mark and its stay on a fake clock.
#include "core/state/fake_clock.h"
#include "core/widgets/toast_host.h"
#include "core/widgets/toast_rules.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo::widgets;
using namespace std::chrono_literals;

// An error wins over busy, and busy wins over a warning. The row with busy and error set gives
// error, the row with busy and warning set gives busy, and with no flag at all the toast is done.
// A change in the order of these checks breaks the second, third or last row.
TEST(ToastRules, KindPrecedence)
{
    struct Row {
        bool busy, error, warning;
        ToastKind kind;
    };
    const Row rows[] = {
        { false, false, false, ToastKind::done },
        { true, true, false, ToastKind::error },
        { true, false, true, ToastKind::busy },
        { false, false, true, ToastKind::warning },
        { true, true, true, ToastKind::error },
    };
    for (const Row& r : rows)
        EXPECT_EQ(toastKind(r.busy, r.error, r.warning), r.kind) << r.busy << r.error << r.warning;
}

TEST(ToastRules, StayByKindAndLength)
{
    struct Row {
        QString message;
        ToastKind kind;
        int ms;
    };
    // The done rows fit 1600 ms plus 45 ms for each UTF-16 unit, held between 2000 and 4500.
    // "Number copied" has 13 units, so 1600 + 585 = 2185. Eight units would give 1960 and are
    // lifted to 2000, nine give 2005, 64 give 4480, and 65 would give 4525 and are cut to 4500.
    // Busy, error and warning have fixed stays that the shown lengths do not change.
    const Row rows[] = {
        { "Copied", ToastKind::done, 2000 },
        { "Number copied", ToastKind::done, 2185 },
        { QString(8, u'x'), ToastKind::done, 2000 },
        { QString(9, u'x'), ToastKind::done, 2005 },
        { QString(64, u'x'), ToastKind::done, 4480 },
        { QString(65, u'x'), ToastKind::done, 4500 },
        { QString(300, u'x'), ToastKind::done, 4500 },
        // Persian text counts its UTF-16 units after translation.
        { QStringLiteral("شماره کپی شد"), ToastKind::done, 2140 },
        { "Checking for updates…", ToastKind::busy, 20000 },
        { "Could not reach the server.", ToastKind::error, 5000 },
        { "Microphone is off", ToastKind::warning, 5000 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(toastStay(r.message, r.kind), r.ms) << r.message.toStdString();
}

TEST(ToastRules, SizeInNarrowAndWideWindows)
{
    // The capsule leaves 32 px of the window free, 300 - 32 = 268, until it reaches its limit of
    // 400. The text gets 64 px less than the capsule, 268 - 64 = 204, the same 64 that
    // toastCapsuleWidth adds back to a text of 100.
    EXPECT_DOUBLE_EQ(toastSize(300).maxCapsuleWidth, 268);
    EXPECT_DOUBLE_EQ(toastSize(300).maxTextWidth, 204);
    EXPECT_DOUBLE_EQ(toastSize(1200).maxCapsuleWidth, 400);
    EXPECT_DOUBLE_EQ(toastSize(1200).maxTextWidth, 336);
    EXPECT_DOUBLE_EQ(toastCapsuleWidth(100), 164);
    // Height is the text's height plus 22, but at least 46. One line of 16 would give only 38,
    // while three lines of 16.25 give 70.75 and pass the minimum.
    EXPECT_DOUBLE_EQ(toastCapsuleHeight(16), 46) << "one line keeps the minimum height";
    EXPECT_DOUBLE_EQ(toastCapsuleHeight(3 * 16.25), 3 * 16.25 + 22);
    EXPECT_DOUBLE_EQ(toastTextRaise("Copied", 14), 0);
    // Persian text is raised by 0.12 of the font size, 14 * 0.12 = 1.68, and Latin text stays
    // where it is. A size of 0 is taken as 14, so the raise does not vanish.
    EXPECT_NEAR(toastTextRaise(QStringLiteral("کپی شد"), 14), 1.68, 1e-9);
    EXPECT_NEAR(toastTextRaise(QStringLiteral("کپی"), 0), 1.68, 1e-9) << "14 px when the style has no size";
}

TEST(ToastRules, SpringOvershootsAndSettles)
{
    EXPECT_EQ(toastSpring(0), 0);
    double peak = 0;
    // Samples the curve every 5 ms, close enough to catch the peak without knowing when it comes.
    for (double t = 0; t < kToastSpringSeconds; t += 0.005)
        peak = std::max(peak, toastSpring(t));
    EXPECT_GT(peak, 1.05) << "the spring overshoots, widening the capsule briefly";
    EXPECT_LT(peak, 1.3);
    // Just before its end the spring is already within 0.001 of 1, so the switch to an exact 1
    // afterwards makes no visible jump.
    EXPECT_NEAR(toastSpring(kToastSpringSeconds - 0.001), 1, 1e-3);
    EXPECT_EQ(toastSpring(5), 1);
}

TEST(ToastRules, FrameGrowsFromACircleDropsInAndFades)
{
    ToastMotionInput in;
    in.targetWidth = 200;
    in.height = 46;
    // With open at 0 the width equals the height, which makes the circle. The capsule starts above
    // its place by 0.6 of 48 plus its own height, 94 * 0.6 = 56.4 px.
    in.open = 0;
    ToastFrame f = toastFrame(in);
    EXPECT_DOUBLE_EQ(f.width, 46) << "a circle at first";
    EXPECT_DOUBLE_EQ(f.scale, 0.55);
    EXPECT_DOUBLE_EQ(f.dy, -(48 + 46) * 0.6);
    EXPECT_DOUBLE_EQ(f.contentOpacity, 0);
    EXPECT_DOUBLE_EQ(f.strength, 0);

    in.open = 0.3;
    f = toastFrame(in);
    // Strength runs ahead of open: 0.3 already gives 0.75, as 0.3 / 0.4 does, so the capsule is
    // well visible before its content begins to show.
    EXPECT_DOUBLE_EQ(f.strength, 0.75);
    EXPECT_DOUBLE_EQ(f.contentOpacity, 0) << "the content waits until open passes 0.45";

    // Only the width follows the overshoot: 46 + 154 * 1.1 = 215.4, wider than the target of 200.
    // Scale, drop and opacity stop at their end values, otherwise the toast would swell and sink
    // below its place.
    in.open = 1.1; // the spring's overshoot
    f = toastFrame(in);
    EXPECT_DOUBLE_EQ(f.width, 46 + 154 * 1.1);
    EXPECT_DOUBLE_EQ(f.scale, 1);
    EXPECT_DOUBLE_EQ(f.dy, 0);
    EXPECT_DOUBLE_EQ(f.contentOpacity, 1);
    EXPECT_TRUE(f.settles);

    in.open = 1;
    // A drag is added to the resting position, so an open toast follows the finger one to one.
    in.dragOffset = -12;
    EXPECT_DOUBLE_EQ(toastFrame(in).dy, -12);
}

TEST(ToastRules, MorphEasesFromTheSettledWidthAndHidesTheOldContent)
{
    ToastMotionInput in;
    in.open = 1;
    in.targetWidth = 260;
    // A message changed in place starts from the width the capsule had, here 120, and moves to the
    // new target of 260 as swap goes from 0 to 1. The frame does not count as settled until that
    // is over.
    in.morphFrom = 120;
    in.swap = 0;
    ToastFrame f = toastFrame(in);
    EXPECT_DOUBLE_EQ(f.width, 120);
    EXPECT_DOUBLE_EQ(f.contentWidth, 260) << "the new content is laid out at its own width and clipped";
    EXPECT_DOUBLE_EQ(f.contentOpacity, 0);
    EXPECT_FALSE(f.settles);
    in.swap = 0.6;
    // A linear change would be at 120 + 140 * 0.6 = 204 here, so anything above that shows the
    // easing.
    EXPECT_GT(toastFrame(in).width, 120 + 140 * 0.6) << "ease-out-back runs ahead";
    in.swap = 1;
    f = toastFrame(in);
    EXPECT_DOUBLE_EQ(f.width, 260);
    EXPECT_TRUE(f.settles);
}

TEST(ToastRules, ShakeOnlyForErrorsAndReducedMotionOnlyFades)
{
    ToastMotionInput in;
    in.open = 1;
    in.targetWidth = 200;
    in.shake = 0.1;
    EXPECT_DOUBLE_EQ(toastFrame(in).dx, 0);
    in.error = true;
    // At 0.1 the sine is at its first crest, the swing has faded to 0.9 and the full reach is 7
    // px, so the capsule stands 6.3 px to the side. At 1 it is back in the centre.
    EXPECT_NEAR(toastFrame(in).dx, std::sin(0.5 * 3.14159265358979323846) * 0.9 * 7, 1e-9);
    in.shake = 1;
    EXPECT_NEAR(toastFrame(in).dx, 0, 1e-9);

    // The error flag, a running shake, a half-open state and a drag are all set at once, so the
    // zeros below show that reduced motion overrides each of them. Width and scale are final from
    // the start and only the content fades.
    in.reducedMotion = true;
    in.shake = 0.1;
    in.open = 0.5;
    in.dragOffset = -10;
    const ToastFrame f = toastFrame(in);
    EXPECT_DOUBLE_EQ(f.width, 200);
    EXPECT_DOUBLE_EQ(f.scale, 1);
    EXPECT_DOUBLE_EQ(f.dx, 0);
    EXPECT_DOUBLE_EQ(f.dy, 0);
    EXPECT_DOUBLE_EQ(f.strength, 1);
    EXPECT_GT(f.contentOpacity, 0);
}

TEST(ToastRules, DragRubberBandsDownAndLeavesWhenPulledOrThrownUp)
{
    // The first argument is the offset so far, the second the pointer's step. Upward steps count
    // in full even from below the rest position: 2 - 5 = -3.
    EXPECT_DOUBLE_EQ(toastDragOffset(0, 8), 2) << "downward moves only a quarter";
    EXPECT_DOUBLE_EQ(toastDragOffset(2, -5), -3);
    EXPECT_DOUBLE_EQ(toastDragOffset(-3, 2), -1) << "back down while above the band";
    // From above, a downward step stops at 0 instead of going on into the band: -3 + 10 would be
    // 7.
    EXPECT_DOUBLE_EQ(toastDragOffset(-3, 10), 0) << "never below the band from above";
    // Each result is fed back as the next offset, as a real drag does: four steps of -5 reach -20,
    // two reach only -10. The second argument of toastDragLeaves is the release speed, negative
    // for upward.
    double offset = 0;
    for (int i = 0; i < 4; ++i)
        offset = toastDragOffset(offset, -5);
    EXPECT_TRUE(toastDragLeaves(offset, -20)) << "20 px up, released slowly";
    offset = 0;
    for (int i = 0; i < 2; ++i)
        offset = toastDragOffset(offset, -5);
    EXPECT_FALSE(toastDragLeaves(offset, -20)) << "10 px up, released slowly";
    EXPECT_TRUE(toastDragLeaves(-5, -301)) << "a quick upward throw";
    EXPECT_FALSE(toastDragLeaves(4, 900));
}

TEST(ToastRules, MarkRingThenGlyph)
{
    // The ring is drawn first and is complete at 0.55, while the glyph starts at 0.4, so the two
    // overlap for a short time.
    ToastMarkPose p = toastMarkPose(0);
    EXPECT_EQ(p.ring, 0);
    EXPECT_EQ(p.glyph, 0);
    p = toastMarkPose(0.4);
    EXPECT_GT(p.ring, 0.5);
    EXPECT_EQ(p.glyph, 0) << "the glyph starts at 0.4";
    p = toastMarkPose(0.55);
    EXPECT_DOUBLE_EQ(p.ring, 1);
    p = toastMarkPose(1);
    EXPECT_DOUBLE_EQ(p.glyph, 1);
    EXPECT_DOUBLE_EQ(p.stem, 1);
    EXPECT_NEAR(p.dot, 0.055, 1e-12);
}

namespace {

// The toast host with a fake clock and views that come up at once and finish leaving after
// 260 ms.
struct ToastBench {
    std::shared_ptr<kivo::state::FakeClock> clock = std::make_shared<kivo::state::FakeClock>();
    QObject windowA, windowB;
    bool glass = false;
    // Counts the toasts handed to a view. An update in place leaves it unchanged, which tells it
    // apart from a new toast.
    int presented = 0;
    // When false, the view never calls start(), as if it had failed to come up.
    bool viewsStart = true;
    std::vector<std::shared_ptr<kivo::state::Timer>> leaving;

    // The host is one for the process, so a toast left by an earlier test would otherwise be
    // updated or replaced by this one's first show().
    ToastBench()
    {
        if (ToastEntry* e = ToastHost::instance().current())
            e->remove();
    }
    // The current toast's callbacks point at this bench, so it is removed while the clock, the
    // windows and the counters still exist.
    ~ToastBench()
    {
        if (ToastEntry* e = ToastHost::instance().current())
            e->remove();
    }

    ToastEntry* show(QObject* window, const QString& message, ToastKind kind = ToastKind::done)
    {
        ToastHost::Request r;
        r.overlay = window;
        r.message = message;
        r.kind = kind;
        r.clock = clock;
        r.readGlass = [this] { return glass; };
        r.present = [this](ToastEntry* e) {
            ++presented;
            // The entry is also the connection's context, so the connection ends with it. The
            // timer can outlive the entry, which is why its callback holds a QPointer and checks
            // it.
            QObject::connect(e, &ToastEntry::leaveStarted, e, [this, e] {
                QPointer<ToastEntry> p(e);
                // The leave animation's time, then the view removes the entry.
                leaving.push_back(clock->after(260ms, [p] {
                    if (p)
                        p->remove();
                }));
            });
            // Starts inside present, so the toast is already up when show() returns and the tests
            // can count times from that call.
            if (viewsStart)
                e->start();
        };
        return ToastHost::instance().show(r);
    }
};

} // namespace

TEST(ToastHost, BusyTurnsIntoDoneInPlaceAndTheTimeCountsFromTheUpdate)
{
    ToastBench b;
    ToastEntry* busy = b.show(&b.windowA, "Checking for updates…", ToastKind::busy);
    ASSERT_TRUE(busy);
    QSignalSpy marks(busy, &ToastEntry::markStarted);
    QSignalSpy swaps(busy, &ToastEntry::swapStarted);
    b.clock->advance(169ms);
    EXPECT_EQ(marks.count(), 0);
    b.clock->advance(1ms);
    EXPECT_EQ(marks.count(), 1) << "the mark starts 170 ms after the toast is up";

    // 3170 ms have passed now, well inside the busy stay of 20000 ms, so the toast is still
    // current and can take the new message.
    b.clock->advance(3000ms);
    ToastEntry* done = b.show(&b.windowA, "Number copied");
    EXPECT_EQ(done, busy) << "one capsule";
    EXPECT_EQ(b.presented, 1);
    EXPECT_EQ(swaps.count(), 1);
    EXPECT_EQ(busy->message(), "Number copied");
    EXPECT_EQ(busy->kind(), ToastKind::done);
    b.clock->advance(59ms);
    EXPECT_EQ(marks.count(), 1);
    b.clock->advance(1ms);
    EXPECT_EQ(marks.count(), 2) << "the check is drawn 60 ms after the update";

    QSignalSpy leaves(busy, &ToastEntry::leaveStarted);
    // 60 ms of the new stay have been used up for the mark. This goes to 2184 ms after the update,
    // and the next millisecond ends the stay.
    b.clock->advance(2185ms - 60ms - 1ms);
    EXPECT_EQ(leaves.count(), 0);
    b.clock->advance(1ms);
    EXPECT_EQ(leaves.count(), 1) << "2185 ms from the update, not from the busy toast";
    b.clock->advance(260ms);
    EXPECT_EQ(ToastHost::instance().current(), nullptr);
}

TEST(ToastHost, ErrorStaysFiveSecondsAndBusyTwenty)
{
    struct Row {
        ToastKind kind;
        std::chrono::milliseconds stay;
    };
    for (const Row& r : { Row { ToastKind::error, 5000ms }, Row { ToastKind::busy, 20000ms } }) {
        // A new bench for each row gives each kind its own clock and removes the previous row's
        // toast.
        ToastBench b;
        ToastEntry* e = b.show(&b.windowA, "Something", r.kind);
        QSignalSpy leaves(e, &ToastEntry::leaveStarted);
        b.clock->advance(r.stay - 1ms);
        EXPECT_EQ(leaves.count(), 0);
        b.clock->advance(1ms);
        EXPECT_EQ(leaves.count(), 1);
    }
}

TEST(ToastHost, ALeavingToastIsReplacedAndFinishesOnItsOwn)
{
    ToastBench b;
    ToastEntry* first = b.show(&b.windowA, "Copied");
    first->leave(); // a tap
    ToastEntry* second = b.show(&b.windowA, "Code copied.");
    EXPECT_NE(second, first);
    EXPECT_EQ(b.presented, 2);
    EXPECT_FALSE(first->isRemoved()) << "the old toast still animates out";
    // Runs the first toast's leave timer. Its remove() must not clear the host's current toast,
    // which is the second by now; that one's own stay of 2140 ms is far from over.
    b.clock->advance(260ms);
    EXPECT_EQ(ToastHost::instance().current(), second) << "an older toast that finishes leaving keeps the newer one";
}

TEST(ToastHost, AnotherWindowGetsItsOwnToastAndTheOldOneLeaves)
{
    ToastBench b;
    ToastEntry* first = b.show(&b.windowA, "Copied");
    QSignalSpy leaves(first, &ToastEntry::leaveStarted);
    // The message is the same as before, so only the different window can be the reason for a new
    // entry.
    ToastEntry* second = b.show(&b.windowB, "Copied");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->overlay(), &b.windowB);
    EXPECT_EQ(leaves.count(), 1);
}

TEST(ToastHost, GlassIsReadOnceForEachNewToast)
{
    ToastBench b;
    b.glass = true;
    ToastEntry* first = b.show(&b.windowA, "Checking…", ToastKind::busy);
    EXPECT_TRUE(first->glass());
    b.glass = false;
    EXPECT_EQ(b.show(&b.windowA, "Done"), first);
    EXPECT_TRUE(first->glass()) << "an update keeps the look the toast was made with";
    // A leaving toast cannot be updated, so the next show() has to make a new one, and that reads
    // the preference again.
    first->leave();
    EXPECT_FALSE(b.show(&b.windowA, "Again")->glass()) << "the next new toast follows the preference";
}

TEST(ToastHost, UnreadablePreferenceGivesThePlainLookAndNoWindowShowsNothing)
{
    ToastBench b;
    ToastHost::Request r;
    r.overlay = &b.windowA;
    r.message = "Copied";
    r.clock = b.clock;
    // The reader throws instead of answering. show() must still give a toast, with the plain look,
    // and let no exception out.
    r.readGlass = []() -> bool { throw std::runtime_error("no container"); };
    r.present = [](ToastEntry* e) { e->start(); };
    ToastEntry* e = ToastHost::instance().show(r);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->glass());

    r.overlay = nullptr;
    EXPECT_EQ(ToastHost::instance().show(r), nullptr);
    EXPECT_EQ(ToastHost::instance().current(), e) << "a toast with nowhere to go changes nothing";
}

TEST(ToastHost, AToastWhoseViewNeverCameUpIsReplacedAtOnce)
{
    ToastBench b;
    b.viewsStart = false;
    ToastEntry* first = b.show(&b.windowA, "Copied");
    QSignalSpy removed(first, &ToastEntry::removed);
    b.viewsStart = true;
    ToastEntry* second = b.show(&b.windowA, "Copied again");
    // The first entry was never started, so it has no leave animation to wait for. The clock is
    // not moved here: the removal happens within show() itself.
    EXPECT_NE(second, first);
    EXPECT_EQ(removed.count(), 1) << "nothing to animate out, so it goes at once";
    EXPECT_EQ(ToastHost::instance().current(), second);
}
