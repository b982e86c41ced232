// The window's own buttons: the desktop's button layout read into the two sides of the title
// strip, and the default until (or unless) the desktop answers.
#include "core/widgets/window_buttons.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::widgets;

namespace {

const QString kClose = QStringLiteral("close");
const QString kMinimize = QStringLiteral("minimize");
const QString kMaximize = QStringLiteral("maximize");

} // namespace

TEST(WindowButtonLayout, ReadsTheDesktopsForm)
{
    struct Row {
        const char* text;
        std::optional<WindowButtonLayout> expected;
    };
    const Row rows[] = {
        {"appmenu:minimize,maximize,close", WindowButtonLayout{{}, {kMinimize, kMaximize, kClose}}},
        {"close,minimize,maximize:", WindowButtonLayout{{kClose, kMinimize, kMaximize}, {}}},
        {"close:maximize", WindowButtonLayout{{kClose}, {kMaximize}}},
        // The usual default of one desktop: only close, at the end.
        {"appmenu:close", WindowButtonLayout{{}, {kClose}}},
        // Icons, menus and spacers are the desktop's own; only our three buttons stay.
        {"icon,menu:spacer,minimize,spacer,close", WindowButtonLayout{{}, {kMinimize, kClose}}},
        {" close , minimize : maximize ", WindowButtonLayout{{kClose, kMinimize}, {kMaximize}}},
        // Without a colon everything is on the start side.
        {"close,maximize", WindowButtonLayout{{kClose, kMaximize}, {}}},
        // A button named twice is drawn once, where it first stands.
        {"close:minimize,close", WindowButtonLayout{{kClose}, {kMinimize}}},
        // The desktop shows no buttons at all.
        {"appmenu:", WindowButtonLayout{{}, {}}},
        {":", WindowButtonLayout{{}, {}}},
        // Forms we cannot read.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"appmenu", std::nullopt},
        {"close:minimize:maximize", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(parseWindowButtonLayout(QString::fromUtf8(r.text)), r.expected) << r.text;
}

TEST(WindowButtonLayout, DefaultUntilTheDesktopAnswersThenItsOwn)
{
    struct Row {
        const char* label;
        std::optional<QString> answer;
        WindowButtonLayout expected;
    };
    const Row rows[] = {
        {"the desktop's layout", QStringLiteral("close,minimize:"), {{kClose, kMinimize}, {}}},
        {"no answer", std::nullopt, defaultWindowButtonLayout()},
        {"an answer we cannot read", QStringLiteral("a:b:c"), defaultWindowButtonLayout()},
    };
    for (const Row& r : rows) {
        state::Container c;
        std::function<void(std::optional<QString>)> pending;
        c.overrideWith(buttonLayoutReaderProvider, state::overrideValue(buttonLayoutReaderProvider,
            ButtonLayoutReader([&pending](std::function<void(std::optional<QString>)> done) { pending = std::move(done); })));
        EXPECT_EQ(c.read(windowButtonLayoutProvider), defaultWindowButtonLayout()) << r.label;
        ASSERT_TRUE(pending) << r.label << ": the desktop was not asked";
        pending(r.answer);
        EXPECT_EQ(c.read(windowButtonLayoutProvider), r.expected) << r.label;
    }
}
