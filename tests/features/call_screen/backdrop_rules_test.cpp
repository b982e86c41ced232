// The call screen's background: which one shows, the colours the look's shader receives, the
// painted blobs' paths; and the runs of a text drawn with steady digits.
#include "features/call_screen/backdrop_rules.h"
#include "features/call_screen/steady_digits.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;
using l10n::CallLook;

// Outside a ringing call the black, aurora and gradient rows fall back to the layered background,
// so a look never stays up once the call moves on. Three looks share the aurora kind and differ
// only in the shader path: ursaMajor loads shaders/kivo.frag, aurora its own file, and gradient
// has an empty path. The last field is true only for the kivo look while ringing.
TEST(Backdrop, LooksApplyOnlyToACallRingingIn)
{
    struct Case {
        CallLook look;
        bool ringing;
        BackdropChoice choice;
    };
    const Case cases[] = {
        {CallLook::kivo, true, {BackdropKind::layered, {}, true}},
        {CallLook::kivo, false, {BackdropKind::layered, {}, false}},
        {CallLook::black, true, {BackdropKind::black, {}, false}},
        {CallLook::black, false, {BackdropKind::layered, {}, false}},
        {CallLook::ursaMajor, true, {BackdropKind::aurora, QStringLiteral("shaders/kivo.frag"), false}},
        {CallLook::aurora, true, {BackdropKind::aurora, QStringLiteral("shaders/aurora.frag"), false}},
        {CallLook::aurora, false, {BackdropKind::layered, {}, false}},
        {CallLook::gradient, true, {BackdropKind::aurora, {}, false}},
        {CallLook::gradient, false, {BackdropKind::layered, {}, false}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(backdropFor(k.look, k.ringing), k.choice) << l10n::name(k.look).toStdString() << " " << k.ringing;
}

TEST(Backdrop, HueTurnsWrapBothWays)
{
    const QColor red = QColor::fromHsv(10, 200, 200);
    // Hues run from 0 to 359, so 10 - 32 = -22 has to become 338, and 350 + 28 = 378 has to become
    // 18.
    EXPECT_EQ(turnHue(red, 35).hsvHue(), 45);
    EXPECT_EQ(turnHue(red, -32).hsvHue(), 338) << "a negative turn wraps to the top of the circle";
    EXPECT_EQ(turnHue(QColor::fromHsv(350, 200, 200), 28).hsvHue(), 18);
    // Qt reports hue -1 for a grey, so turning that number would invent a colour. The comparison
    // goes through rgba because QColor equality also looks at the colour model.
    EXPECT_EQ(turnHue(QColor(128, 128, 128), 90).rgba(), QColor(128, 128, 128).rgba()) << "grey has no hue to turn";

    const QColor first = QColor::fromHsv(200, 180, 220), second = QColor::fromHsv(300, 150, 180);
    const QList<QColor> shader = shaderColours(first, second);
    // The order matters to whoever reads the list: second colour, first colour, then the second
    // turned by 35 degrees (300 + 35 = 335).
    ASSERT_EQ(shader.size(), 3);
    EXPECT_EQ(shader[0], second);
    EXPECT_EQ(shader[1], first);
    EXPECT_EQ(shader[2].hsvHue(), 335);
}

TEST(Backdrop, PaintedBlobs)
{
    const QColor first(200, 100, 50), second(20, 120, 220);
    const QList<Blob> blobs = paintedBlobs(first, second);
    ASSERT_EQ(blobs.size(), 5);
    // Each channel is scaled by 0.7, so 200, 100, 50 become 140, 70, 35. The blobs do not share
    // one factor: blob 0 keeps 0.65 of the second colour.
    EXPECT_EQ(blobs[1].colour, QColor::fromRgbF(200 / 255.f * 0.7f, 100 / 255.f * 0.7f, 50 / 255.f * 0.7f))
        << "the first colour 30 % towards black";
    EXPECT_NEAR(blobs[0].colour.redF(), 20 / 255.0 * 0.65, 1e-3) << "the second colour 35 % towards black";
    EXPECT_EQ(blobs[4].period, 29);

    // At time 0 blob 0 stands at (0.25 + sin 0 × 0.22) W, (0.1 + cos 0 × 0.22 × 0.8) H.
    const BlobPlace p = blobAt(blobs[0], 0, 0, 400, 800);
    // On a 400 by 800 area this gives x = 0.25 × 400 = 100, y = 0.276 × 800 = 220.8 and radius
    // 760, the radius being taken from the 800 side.
    EXPECT_NEAR(p.centre.x(), 100, 1e-9);
    EXPECT_NEAR(p.centre.y(), (0.1 + 0.176) * 800, 1e-9);
    EXPECT_NEAR(p.radius, 0.95 * 800, 1e-9);
    // After 13, a whole period of blob 0, the sine is back at zero except for rounding, hence the
    // tolerance.
    const BlobPlace again = blobAt(blobs[0], 0, 13, 400, 800);
    EXPECT_NEAR(again.centre.x(), p.centre.x(), 1e-9) << "a blob comes back after its period";
}

TEST(SteadyDigits, RunsKeepNumbersTogether)
{
    // Flattens the runs to strings, with # in front of those marked as numbers, so one list
    // comparison checks the split, the order and the marks.
    const auto runs = [](const QString& t) {
        QStringList out;
        for (const SteadyRun& r : steadyRuns(t))
            out << (r.number ? "#" + r.text : r.text);
        return out;
    };
    EXPECT_EQ(runs(QStringLiteral("1:05")), QStringList{"#1:05"});
    // Both spaces before the time stay in the text run; joined again, the runs give back the text.
    EXPECT_EQ(runs(QStringLiteral("On hold  1:02:05")), (QStringList{"On hold  ", "#1:02:05"}));
    EXPECT_EQ(runs(QStringLiteral("Call ended · 0:42")), (QStringList{"Call ended · ", "#0:42"}));
    EXPECT_EQ(runs(QStringLiteral("در انتظار  \u2066۰:۱۵\u2069")), (QStringList{"در انتظار  ", "#۰:۱۵"}))
        << "isolates go, Persian digits count";
    EXPECT_EQ(runs(QStringLiteral("Transferring to 1205…")), (QStringList{"Transferring to ", "#1205", "…"}));
    EXPECT_EQ(runs(QStringLiteral("At 10: now")), (QStringList{"At ", "#10", ": now"})) << "a colon must join digits";
    // Empty text gives no run at all, not one empty run.
    EXPECT_TRUE(steadyRuns({}).isEmpty());
}
