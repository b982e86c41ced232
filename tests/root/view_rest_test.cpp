// What the window no longer shows is given back once it has rested on one section and one call.
#include "core/navigation/navigation.h"
#include "core/state/fake_clock.h"
#include "core/theme/preference_folder.h"
#include "fakes/fake_home.h"
#include "root/view_rest.h"

#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace std::chrono_literals;

namespace {

QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

} // namespace

TEST(ViewRest, GivesBackWhatTheWindowNoLongerShowsOnceItRests)
{
    QTemporaryDir prefs;
    auto clock = std::make_shared<state::FakeClock>();
    state::Container c;
    c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
    theme::usePreferenceFolder(c, prefs.path());
    fakes::useHomeWorld(c, json(R"({"account": true, "section": "recents"})"));
    c.flush();
    QQmlEngine engine;
    QQuickWindow window;
    root::ViewRest rest(c, &engine, &window);
    QSignalSpy released(&rest, &root::ViewRest::released);
    const auto settled = [&] {
        c.flush();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };

    // What the start left, once the window has rested; then nothing more while nothing changes.
    clock->advance(root::ViewRest::kRest - 1s);
    settled();
    EXPECT_EQ(released.count(), 0);
    clock->advance(1s);
    settled();
    EXPECT_EQ(released.count(), 1);
    clock->advance(root::ViewRest::kRest * 2);
    settled();
    EXPECT_EQ(released.count(), 1);

    // A section switch, then another before the rest is over: the rest starts again.
    struct Step {
        const char* change;
        std::chrono::seconds after;
        int released;
    };
    const Step steps[] = {
        {R"({"section": "contacts"})", 20s, 1},
        {R"({"section": "voicemail"})", 20s, 1},
        {nullptr, 10s, 2},
        // A call that shows, and one that goes.
        {R"({"calls": [{"id": "c1", "phase": "ringing", "direction": "incoming"}]})", 29s, 2},
        {nullptr, 1s, 3},
        {R"({"calls": []})", 30s, 4},
        // The same call changing its phase is not something new to show.
        {R"({"calls": [{"id": "c2", "phase": "ringing", "direction": "incoming"}]})", 30s, 5},
        {R"({"calls": [{"id": "c2", "phase": "active", "direction": "incoming"}]})", 30s, 5},
    };
    for (const Step& s : steps) {
        if (s.change)
            fakes::changeHomeWorld(c, json(s.change));
        settled();
        clock->advance(s.after);
        settled();
        EXPECT_EQ(released.count(), s.released) << (s.change ? s.change : "rest");
    }

    // The JavaScript garbage goes with it.
    QPointer<QObject> garbage = new QObject;
    engine.newQObject(garbage.data());
    fakes::changeHomeWorld(c, json(R"({"section": "settings"})"));
    settled();
    clock->advance(root::ViewRest::kRest);
    settled();
    EXPECT_EQ(released.count(), 6);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(garbage.isNull()) << "an object no script holds is collected";
}
