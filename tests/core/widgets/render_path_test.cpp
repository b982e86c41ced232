// Which renderer the kit draws for, the plain forms it takes under the software renderer, and
// carets that come to rest.
#include "core/state/fake_clock.h"
#include "core/widgets/caret_rest.h"
#include "core/widgets/render_path.h"
#include "qml_fixture.h"
#include "root/root_state.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QStyleHints>
#include <QWindow>

using namespace kivo;
using namespace std::chrono_literals;
using kivo::test::QmlFixture;

// Tests how the kit adapts to the software renderer and how blinking text carets are brought to
// rest. The first check feeds settings to a pure decision function, and the next two build real
// QML through the fixture to see the plain look and the absence of layer effects. The caret test
// drives a fake clock and sends events to a window, then reads the blink time from the
// application's style hints, a value shared by the whole process.
TEST(RenderPath, SoftwareWhereAskedForOrWhereThePlatformHasNoGl)
{
    struct Case {
        const char* name;
        widgets::RenderSetting setting;
        bool software;
    };
    // The settings are the two environment variables, the program's own choice and the platform
    // name, in that order. An explicit request outranks the platform: "rhi" on offscreen gives
    // hardware, while offscreen with nothing asked for gives software. Case and surrounding spaces
    // are ignored.
    const Case cases[] = {
        {"the default on a display", {"", "", "", "xcb"}, false},
        {"asked for by QT_QUICK_BACKEND", {"software", "", "", "xcb"}, true},
        {"asked for in capitals, with spaces", {" Software ", "", "", "wayland"}, true},
        {"asked for by the older QMLSCENE_DEVICE", {"", "software", "", "xcb"}, true},
        {"chosen by the program", {"", "", "software", "xcb"}, true},
        {"the hardware interface asked for", {"rhi", "", "", "xcb"}, false},
        {"offscreen falls back to software", {"", "", "", "offscreen"}, true},
        {"minimal falls back to software", {"", "", "", "minimal"}, true},
        {"offscreen with the hardware interface asked for", {"rhi", "", "", "offscreen"}, false},
    };
    // The function works from its argument alone. Otherwise this process's own software setting
    // would turn the hardware rows true.
    for (const Case& c : cases)
        EXPECT_EQ(widgets::softwareRendering(c.setting), c.software) << c.name;
    // This test runs with QT_QUICK_BACKEND=software.
    EXPECT_TRUE(widgets::softwareRenderer());
}

// The app's binding: under the software renderer the plain look is what a user who chose
// nothing gets, and a choice of glass holds (the host then starts on the GL path).
TEST(RenderPath, ThePlainLookIsTheDefaultUnderTheSoftwareRenderer)
{
    {
        // The block ends this fixture before the next one is built. Each fixture registers its
        // container as the application's, and its destructor clears that registration, so
        // overlapping ones would leave the second without it.
        QmlFixture fx;
        root::bindKitSeams(fx.container);
        QObject* kit = fx.make("Item { property bool glass: KivoGlass.useLiquidGlass }");
        ASSERT_TRUE(kit);
        fx.container.flush();
        EXPECT_FALSE(fx.container.read(l10n::liquidGlassProvider));
        EXPECT_FALSE(kit->property("glass").toBool());
    }
    QmlFixture chosen;
    {
        // The inner block closes the file, so the text is on disk before the provider first reads
        // it.
        QFile file(QDir(chosen.dir.path()).filePath(QStringLiteral("language.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"liquidGlass":true})");
    }
    root::bindKitSeams(chosen.container);
    // This first read sets the loading off and its result is ignored; the stored choice arrives
    // later, through the event loop.
    chosen.container.read(l10n::liquidGlassProvider);
    EXPECT_TRUE(test::waitUntil([&] { return chosen.container.read(l10n::liquidGlassProvider); }));
}

// Under the software renderer a layer effect draws nothing at all: the kit's views that clip or
// shade through one must not turn their layer on there.
TEST(RenderPath, SoftwareFormsTurnNoLayerEffectOn)
{
    QmlFixture fx;
    QObject* root = fx.make(
        "Item { width: 200; height: 200\n"
        " RoundedClip { objectName: 'clip'; width: 100; height: 100; radius: 12; Rectangle { width: 100; height: 100 } }\n"
        " PersonAvatar { objectName: 'avatar'; name: 'Sara Ahmadi'; size: 40 } }");
    ASSERT_TRUE(root);
    QQuickItem* clip = test::child(root, "clip");
    ASSERT_TRUE(clip);
    // value(0) gives null for an empty list instead of failing, and the assertion below catches
    // that.
    QQuickItem* body = clip->childItems().value(0);
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->property("layer").value<QObject*>()->property("enabled").toBool());
    EXPECT_TRUE(body->clip()) << "a square clip in place of the rounded mask";
    QQuickItem* avatar = test::child(root, "avatar");
    ASSERT_TRUE(avatar);
    // Starts false so that the test also fails when no child carries the initials "SA".
    bool initialsShown = false;
    for (QQuickItem* item : avatar->childItems()) {
        // Children without a text property give an empty string here and are passed over.
        if (item->property("text").toString() == QStringLiteral("SA")) {
            initialsShown = item->isVisible();
            EXPECT_FALSE(item->property("layer").value<QObject*>()->property("enabled").toBool()) << "no shadow effect";
        }
    }
    EXPECT_TRUE(initialsShown);
}

TEST(CaretRest, CaretsBlinkAfterInputAndRestAfterwards)
{
    auto clock = std::make_shared<state::FakeClock>();
    auto* hints = QGuiApplication::styleHints();
    // Keeps the platform's blink time for the comparisons and for restoring it at the end. Where
    // the platform reports no blinking, 1000 is used, and CaretRest must fall back to the same
    // value for the first check to hold.
    const int platform = hints->cursorFlashTime() > 0 ? hints->cursorFlashTime() : 1000;
    widgets::CaretRest rest(clock, nullptr);
    QWindow window;
    EXPECT_EQ(hints->cursorFlashTime(), platform) << "blinking from the start";

    // One millisecond short of the limit the caret still blinks; the next one stops it.
    clock->advance(widgets::CaretRest::kBlinkFor - 1ms);
    EXPECT_EQ(hints->cursorFlashTime(), platform);
    clock->advance(1ms);
    EXPECT_EQ(hints->cursorFlashTime(), 0) << "steady once the user rests";

    struct Wake {
        const char* name;
        QEvent::Type type;
    };
    for (const Wake& w : {Wake{"a key", QEvent::KeyPress}, Wake{"a click", QEvent::MouseButtonPress},
             Wake{"the focus", QEvent::FocusIn}}) {
        std::unique_ptr<QEvent> event;
        if (w.type == QEvent::KeyPress)
            event = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        else if (w.type == QEvent::MouseButtonPress)
            event = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
        else
            event = std::make_unique<QFocusEvent>(QEvent::FocusIn);
        // sendEvent() delivers at once, so the hint can be checked on the next line. The window
        // was never passed to CaretRest, which therefore has to notice input across the
        // application.
        QCoreApplication::sendEvent(&window, event.get());
        EXPECT_EQ(hints->cursorFlashTime(), platform) << w.name << " wakes the caret";
        // Two halves show that the wake gives a full period. The period must divide evenly by two,
        // or the second half would end short of the limit.
        clock->advance(widgets::CaretRest::kBlinkFor / 2);
        EXPECT_EQ(hints->cursorFlashTime(), platform) << w.name;
        clock->advance(widgets::CaretRest::kBlinkFor / 2);
        EXPECT_EQ(hints->cursorFlashTime(), 0) << w.name;
    }
    // Moving the pointer over the window is no input to a caret.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    EXPECT_EQ(hints->cursorFlashTime(), 0);
    // The hint belongs to the whole process, so a caret left steady would carry over into later
    // tests.
    hints->setCursorFlashTime(platform);
}
