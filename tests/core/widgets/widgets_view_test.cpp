// The kit's views with the software renderer: layout, what they show and how they answer.
#include "core/api/kivo_api.h"
#include "core/session/session_providers.h"
#include "core/widgets/brand_marks.h"
#include "core/widgets/decorative_beat.h"
#include "core/widgets/kit_providers.h"
#include "qml_fixture.h"
#include "root/root_state.h"

#include <QBuffer>
#include <cmath>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The modules are linked statically, and these references keep their plugins in the binary.
// Without them the linker may drop the plugins and the QML imports fail.
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

using namespace kivo;
using kivo::test::QmlFixture;

TEST(WindowChrome, TitleBarSpacerIsADraggableStripWithRoomForTheButtons)
{
    QmlFixture fx;
    for (bool buttons : { false, true }) {
        QObject* root = fx.make(QByteArray("Item { width: 400; height: 300\n TitleBarSpacer { objectName: 'spacer'; height: 52; buttons: ")
            + (buttons ? "true" : "false") + " } }");
        ASSERT_TRUE(root);
        QQuickItem* spacer = test::child(root, "spacer");
        ASSERT_TRUE(spacer);
        EXPECT_EQ(spacer->height(), 52);
        EXPECT_EQ(spacer->width(), 400) << "the full available width";
        QObject* drag = nullptr;
        // A pointer handler is a plain QObject and not an item, so it is looked for among the
        // object children, by its class name.
        for (QObject* o : spacer->children()) {
            if (QByteArray(o->metaObject()->className()).contains("DragHandler"))
                drag = o;
        }
        ASSERT_TRUE(drag) << "dragging the strip moves the window";
        EXPECT_TRUE(drag->property("enabled").toBool());
        // WindowButtons: across the whole strip (each side of the desktop's layout at its own
        // edge), shown only with buttons.
        auto* windowButtons = qobject_cast<QQuickItem*>(test::child(spacer, "windowButtons"));
        ASSERT_TRUE(windowButtons);
        EXPECT_EQ(windowButtons->isVisible(), buttons);
        EXPECT_EQ(windowButtons->y(), 0);
        EXPECT_EQ(windowButtons->width(), 400);
        EXPECT_EQ(windowButtons->height(), 52);
    }
}

// Installed once, the behaviour finds every list of its window, also those made later inside
// pages and popups, and gives each the kit's bar along the side it scrolls on.
TEST(ScrollBar, EveryListOfTheWindowGetsTheKitsBarOnce)
{
    QmlFixture fx;
    // The lists cover each case in one window: vertical, horizontal, not interactive, with a bar
    // of its own, inside a Loader that is still inactive, and in a closed popup. The aliases let
    // the test reach the Loader and the popup, whose ids are not visible from C++.
    QObject* window = fx.make(R"(Window {
        width: 400; height: 300; visible: true
        property alias later: later
        property alias popup: popup
        KivoScrollBehavior { objectName: "behavior" }
        ListView { objectName: "calls"; anchors.fill: parent; model: 100; delegate: Item { width: 10; height: 40 } }
        ListView { objectName: "chips"; orientation: ListView.Horizontal; width: 100; height: 20; model: 20
                   delegate: Item { width: 40; height: 20 } }
        ListView { objectName: "fixed"; interactive: false; height: 50; model: 5; delegate: Item { width: 10; height: 40 } }
        ListView { objectName: "own"; height: 50; model: 5; delegate: Item { width: 10; height: 40 }
                   ScrollBar.vertical: ScrollBar { objectName: "ownBar" } }
        Loader { id: later; active: false; anchors.fill: parent
                 sourceComponent: Flickable { Flickable { objectName: "nested"; height: 100; contentHeight: 500 } } }
        Popup { id: popup; width: 200; height: 200
                ListView { objectName: "inPopup"; anchors.fill: parent; model: 30; delegate: Item { width: 10; height: 40 } } }
    })");
    ASSERT_TRUE(window);
    // Looks among the list's direct children for a bar with the kit's object name and the wanted
    // orientation, so a list's own bar, named "ownBar", does not count. A list that is not found
    // gives null as well, like one without a bar.
    auto barOf = [&](const char* list, Qt::Orientation side = Qt::Vertical) -> QObject* {
        QQuickItem* l = window->findChild<QQuickItem*>(QString::fromLatin1(list));
        if (!l)
            return nullptr;
        for (QObject* o : l->children()) {
            if (o->objectName() == QLatin1String("kivoScrollBar") && o->property("orientation").toInt() == side)
                return o;
        }
        return nullptr;
    };
    // Waits for one bar first. After that the behaviour has run, so the lists found without a bar
    // below were passed over and not merely seen too early.
    EXPECT_TRUE(test::waitUntil([&] { return barOf("calls"); }));
    EXPECT_TRUE(barOf("chips", Qt::Horizontal)) << "a list across gets its bar along the bottom";
    EXPECT_FALSE(barOf("chips", Qt::Vertical));
    EXPECT_FALSE(barOf("fixed")) << "a list the user cannot scroll gets none";
    EXPECT_FALSE(barOf("own")) << "a list with a bar of its own keeps it";

    // Neither list existed as part of the window's content when the first bars were given. The
    // nested one sits inside another Flickable, so the search must not stop at the first list it
    // meets.
    window->property("later").value<QObject*>()->setProperty("active", true);
    QMetaObject::invokeMethod(window->property("popup").value<QObject*>(), "open");
    EXPECT_TRUE(test::waitUntil([&] { return barOf("nested") && barOf("inPopup"); }))
        << "lists made later, inside another list or in a popup";
    QObject* behavior = window->findChild<QObject*>(QStringLiteral("behavior"));
    const int equipped = behavior->property("equipped").toInt();
    // Runs the search again by hand with no new list present. The count must stay the same, or
    // lists would collect a second bar with each scan.
    QMetaObject::invokeMethod(behavior, "scan");
    EXPECT_EQ(behavior->property("equipped").toInt(), equipped) << "each list once";
}

TEST(ScrollBar, TrackStartsBelowAFloatingHeaderOnlyForVerticalLists)
{
    QmlFixture fx;
    QObject* root = fx.make(R"(Item {
        KivoScrollBar { objectName: "plain"; orientation: Qt.Vertical }
        KivoScrollBar { objectName: "under"; orientation: Qt.Vertical; floatingHeaderHeight: 44 }
        KivoScrollBar { objectName: "across"; orientation: Qt.Horizontal; floatingHeaderHeight: 44 }
    })");
    ASSERT_TRUE(root);
    // The base padding of a vertical bar is 6, and the header's height is added to it: 6 + 44 =
    // 50. A horizontal bar keeps its 3, since a header above takes nothing from its length.
    EXPECT_EQ(test::child(root, "plain")->property("topPadding").toReal(), 6);
    EXPECT_EQ(test::child(root, "under")->property("topPadding").toReal(), 50);
    EXPECT_EQ(test::child(root, "across")->property("topPadding").toReal(), 3);
}

TEST(GlassWarmUp, TinyLensesOnlyWhileWarmingWithGlassOn)
{
    QmlFixture fx;
    QObject* on = fx.make("GlassWarmUp { width: 100; height: 100; Rectangle { objectName: 'shell'; anchors.fill: parent } }");
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->property("lensesShown").toBool());
    EXPECT_TRUE(test::child(on, "shell")) << "the content is shown throughout";
    // Warming ends by itself, with no call from the test, so this only waits for the lenses to go
    // and allows 3 s for it.
    EXPECT_TRUE(test::waitUntil([&] { return !on->property("lensesShown").toBool(); }, 3000));
    EXPECT_FALSE(on->property("warming").toBool());

    fx.container.notifier(l10n::liquidGlassProvider).set(false);
    // A provider's change reaches the QML side with the flush, so each change of the preference
    // here is followed by one before anything is made or read.
    fx.container.flush();
    QObject* off = fx.make("GlassWarmUp { width: 100; height: 100 }");
    // Warming goes on whatever the look is; only the lenses depend on both. That is why the two
    // properties are checked separately.
    EXPECT_TRUE(off->property("warming").toBool());
    EXPECT_FALSE(off->property("lensesShown").toBool()) << "with the glass look off no lens is built";

    // Turning the look off during the warm-up removes the lenses at once.
    fx.container.notifier(l10n::liquidGlassProvider).set(true);
    fx.container.flush();
    QObject* again = fx.make("GlassWarmUp { width: 100; height: 100 }");
    EXPECT_TRUE(again->property("lensesShown").toBool());
    fx.container.notifier(l10n::liquidGlassProvider).set(false);
    fx.container.flush();
    EXPECT_FALSE(again->property("lensesShown").toBool());
}

TEST(Theme, OrganisationAccentAndBrightnessReachQml)
{
    QmlFixture fx;
    QObject* root = fx.make(R"(Item {
        property color primary: KivoTheme.primary
        property color textOnPrimary: KivoTheme.onPrimary
        property color surface: KivoTheme.palette.surface
        property string family: KivoTheme.bodyMedium.family
    })");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->property("primary").value<QColor>(), QColor::fromRgba(0xFF3B2FD6));
    // The engine's own instance, the same object the bindings above read as KivoTheme, so a
    // property set here shows up in them.
    QObject* theme = fx.engine.singletonInstance<QObject*>(qmlTypeId("Kivo.Theme", 1, 0, "KivoTheme"));
    theme->setProperty("organizationAccent", QStringLiteral("#FFD54F"));
    fx.container.flush();
    EXPECT_EQ(root->property("primary").value<QColor>(), QColor("#ffd54f"));
    // The light accent takes a dark text colour. The colour on top follows the accent and is not a
    // fixed white.
    EXPECT_EQ(root->property("textOnPrimary").value<QColor>(), QColor::fromRgba(0xFF14142B));
    theme->setProperty("dark", true);
    EXPECT_EQ(root->property("surface").value<QColor>(), QColor::fromRgba(0xFF000000));
    EXPECT_EQ(root->property("family").toString(), QStringLiteral("Inter"));
    // The body font follows the language, Inter for English and Vazirmatn for Persian, through the
    // same binding and without making the item again.
    fx.container.notifier(l10n::languageProvider).set(l10n::AppLanguage::fa);
    fx.container.flush();
    EXPECT_EQ(root->property("family").toString(), QStringLiteral("Vazirmatn"));
    fx.container.notifier(l10n::languageProvider).set(l10n::AppLanguage::en);
    fx.container.flush();
}

TEST(LivingStar, StillFreezesAndContinuesFromTheFrozenPose)
{
    QmlFixture fx;
    // The star moves only in a window that is shown; the marker clocks tick in a window of
    // their own, so that hiding the star's does not stop them.
    QQuickWindow window;
    QQuickWindow markers;
    for (QQuickWindow* w : {&window, &markers}) {
        w->resize(200, 200);
        w->show();
    }
    // Made still from the start, to show that a star that has never run does not move on its own
    // at first.
    QObject* star = fx.make("LivingKivoStar { size: 100; still: true }");
    ASSERT_TRUE(star);
    qobject_cast<QQuickItem*>(star)->setParentItem(window.contentItem());
    QObject* painter = nullptr;
    // The painter is an inner part of the star and is found by class name. Its clock property is
    // the pose, so reading it tells whether the star moves without comparing pictures.
    for (QObject* o : star->findChildren<QObject*>()) {
        if (QByteArray(o->metaObject()->className()).contains("LivingStarPainter"))
            painter = o;
    }
    ASSERT_TRUE(painter);
    // Decorative clocks tick on timers of the same interval: once a clock started later has
    // ticked, a star that runs has moved too.
    const auto clocksTicked = [&] {
        auto* later = qobject_cast<QQuickItem*>(fx.make("DecorativeClock {}"));
        if (!later)
            return false;
        later->setParentItem(markers.contentItem());
        return test::waitUntil([&] { return later->property("seconds").toReal() > 0; });
    };
    ASSERT_TRUE(clocksTicked());
    EXPECT_EQ(painter->property("clock").toReal(), 0) << "a still star that was never started shows clock 0";
    star->setProperty("still", false);
    EXPECT_TRUE(test::waitUntil([&] { return painter->property("clock").toReal() > 0; }));
    star->setProperty("still", true);
    // Read right after the star is stopped. The pose must still be the same after another clock
    // has ticked.
    const qreal frozen = painter->property("clock").toReal();
    ASSERT_TRUE(clocksTicked());
    EXPECT_EQ(painter->property("clock").toReal(), frozen);
    star->setProperty("still", false);
    EXPECT_TRUE(test::waitUntil([&] { return painter->property("clock").toReal() != frozen; }));
    EXPECT_GT(painter->property("clock").toReal(), frozen) << "continues from the frozen pose";
    // At least one tick passed while the star was still. Had that time been counted, the first
    // step after the pause would be a jump; the small bound allows only a normal step.
    EXPECT_LT(painter->property("clock").toReal(), frozen + 0.01);

    // A hidden window shows no star: it rests until the window comes back.
    window.hide();
    // The star itself is left running here, so only the hidden window can be what holds it. The
    // markers' window stays open and lets clocksTicked() still work.
    const qreal hidden = painter->property("clock").toReal();
    ASSERT_TRUE(clocksTicked());
    EXPECT_EQ(painter->property("clock").toReal(), hidden);
    window.show();
    EXPECT_TRUE(test::waitUntil([&] { return painter->property("clock").toReal() > hidden; }));
}

TEST(DecorativeClock, ClocksOfOneWindowMoveOnTheSameBeatAndTheBeatRestsWithoutThem)
{
    QmlFixture fx;
    QQuickWindow window;
    window.resize(200, 200);
    window.show();
    QObject* beat = fx.engine.singletonInstance<QObject*>(qmlTypeId("Kivo.Widgets", 1, 0, "DecorativeBeat"));
    ASSERT_TRUE(beat);
    // A clock counts as a member only once it sits in a shown window, so each one is put into the
    // window here, after it is made.
    const auto clock = [&](bool running) {
        auto* c = qobject_cast<QQuickItem*>(fx.make(QByteArray("DecorativeClock { running: ") + (running ? "true" : "false") + " }"));
        if (c)
            c->setParentItem(window.contentItem());
        return c;
    };
    EXPECT_EQ(beat->property("members").toInt(), 0);

    // Two clocks started at different moments, each moving something on the screen: the
    // window draws once a beat for both, not once for each clock's tick.
    QQuickItem* first = clock(true);
    ASSERT_TRUE(first);
    // Lets the first clock tick before the second is made. This gives them different starts, which
    // the comparison of their seconds further down relies on.
    ASSERT_TRUE(test::waitUntil([&] { return first->property("seconds").toReal() > 0; }));
    QQuickItem* second = clock(true);
    ASSERT_TRUE(second);
    EXPECT_EQ(beat->property("members").toInt(), 2);
    // One rectangle moves with each clock, so a tick of either one makes the window draw. The
    // parents are null until both properties are set, and until then the positions stay 0.
    QObject* moved = fx.make("Item { property Item a; property Item b\n"
                             " Rectangle { width: 10; height: 10; x: parent.a ? 10 * parent.a.seconds : 0 }\n"
                             " Rectangle { width: 10; height: 10; y: parent.b ? 10 * parent.b.seconds : 0 } }");
    ASSERT_TRUE(moved);
    qobject_cast<QQuickItem*>(moved)->setParentItem(window.contentItem());
    moved->setProperty("a", QVariant::fromValue<QObject*>(first));
    moved->setProperty("b", QVariant::fromValue<QObject*>(second));
    // Both clocks have to be moving before the counting starts, or the frames would show only one
    // of them.
    ASSERT_TRUE(test::waitUntil([&] { return second->property("seconds").toReal() > 0; }));
    // The signal is named by string because the beat is held as a plain QObject here.
    QSignalSpy beats(beat, SIGNAL(beat()));
    QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
    ASSERT_TRUE(test::waitUntil([&] { return beats.count() >= 8; }));
    // A clock ticking on its own timer would draw about twice per beat; a stray frame (an
    // expose, a late polish) on a busy machine is not that fault.
    EXPECT_LE(frames.count(), beats.count() + beats.count() / 2);
    EXPECT_GT(first->property("seconds").toReal(), second->property("seconds").toReal());

    // Stopped, hidden or gone, a clock leaves the beat; with none left the beat stops.
    QQuickItem* idle = clock(false);
    ASSERT_TRUE(idle);
    EXPECT_EQ(beat->property("members").toInt(), 2) << "a clock that does not run does not join";
    second->setProperty("running", false);
    EXPECT_EQ(beat->property("members").toInt(), 1);
    // Hiding takes the one running clock off the beat, and showing the window puts it back without
    // running being touched. The second clock, stopped before, does not come back with it.
    window.hide();
    EXPECT_EQ(beat->property("members").toInt(), 0);
    window.show();
    EXPECT_EQ(beat->property("members").toInt(), 1);
    // The fixture owns what it makes, so resetting its pointer destroys the clock. A destroyed
    // clock must leave the beat as a stopped one does, or the beat would go on for nobody.
    for (auto& made : fx.made) {
        if (made.get() == first)
            made.reset();
    }
    EXPECT_EQ(beat->property("members").toInt(), 0);
}

// A drift slower than a pixel a beat steps only once it has moved about a pixel, on beats the
// faster clocks step on too; with only slow clocks the beat itself comes that seldom.
TEST(DecorativeClock, SlowDriftsStepOnlyWhenTheyHaveMovedAPixel)
{
    // Pace is in pixels a second, and a beat is 125 ms.
    struct Case {
        qreal pace;
        int beats;
    };
    // At 8 px a second one beat moves exactly 1 px. At 4 it takes 2 beats, at 2 it takes 4, at 1
    // it takes 8. The result is a power of two, rounded down: 7.9 needs 1.01 beats and gets 1, and
    // 0.3 needs about 27 and gets 16, which is also the limit. Zero and negative paces step on
    // every beat.
    for (const Case& c : {Case{0, 1}, Case{-3, 1}, Case{40, 1}, Case{8, 1}, Case{7.9, 1}, Case{4, 2}, Case{2, 4},
             Case{1, 8}, Case{0.3, 16}, Case{0.01, 16}})
        EXPECT_EQ(widgets::DecorativeBeat::beatsPerStep(c.pace), c.beats) << c.pace;
    // The living star turns and sways a few pixels a second at the sizes Kivo draws it.
    EXPECT_GT(widgets::livingStarPace(150), 8.0);
    EXPECT_NEAR(widgets::livingStarPace(440) / widgets::livingStarPace(220), 2.0, 1e-9);

    QmlFixture fx;
    QQuickWindow window;
    window.resize(200, 200);
    window.show();
    QObject* beat = fx.engine.singletonInstance<QObject*>(qmlTypeId("Kivo.Widgets", 1, 0, "DecorativeBeat"));
    ASSERT_TRUE(beat);
    const auto clock = [&](qreal pace) {
        auto* c = qobject_cast<QQuickItem*>(fx.make("DecorativeClock { pace: " + QByteArray::number(pace) + " }"));
        if (c)
            c->setParentItem(window.contentItem());
        return c;
    };
    QQuickItem* slow = clock(2);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->property("beatsPerStep").toInt(), 4);
    // Attached before the first tick, so the single beat counted below is the one that moved the
    // slow clock.
    QSignalSpy beats(beat, SIGNAL(beat()));
    ASSERT_TRUE(test::waitUntil([&] { return slow->property("seconds").toReal() > 0; }));
    // Four beats of 125 ms in one step. The clock adds the whole time of its step at once, so its
    // seconds stay true although it moves seldom.
    EXPECT_EQ(slow->property("seconds").toReal(), 0.5) << "one step of four beats";
    EXPECT_EQ(beats.count(), 1) << "alone, the slow clock has the beat come every 500 ms";
    // The count keeps to multiples of four even when the beat comes only every 500 ms, so slow
    // clocks step on beats that faster ones share.
    EXPECT_EQ(beat->property("count").toInt() % 4, 0);

    // A pace of 0 asks for every beat, so the shared beat goes back to 125 ms while the slow clock
    // still takes every fourth.
    QQuickItem* fast = clock(0);
    ASSERT_TRUE(fast);
    beats.clear();
    const qreal before = slow->property("seconds").toReal();
    // Nine beats in a row hold at least two multiples of four wherever they start, so the slow
    // clock must make two steps, 1.0 s. The fast one passes 9 * 0.125 = 1.125 s in that time.
    ASSERT_TRUE(test::waitUntil([&] { return beats.count() >= 9; }));
    EXPECT_GT(fast->property("seconds").toReal(), 1.0);
    const qreal moved = slow->property("seconds").toReal() - before;
    EXPECT_GE(moved, 1.0) << "the slow clock keeps time";
    // Steps of 0.5 are exact in binary floating point, so the remainder can be compared with 0
    // directly.
    EXPECT_EQ(std::fmod(moved, 0.5), 0.0) << "in steps of four beats";
}

TEST(AnimatedMark, ReducedMotionShowsTheStillMark)
{
    QmlFixture fx;
    QObject* mark = fx.make("AnimatedKivoMark { size: 40 }");
    ASSERT_TRUE(mark);
    QObject* kit = fx.engine.singletonInstance<QObject*>(qmlTypeId("Kivo.Widgets", 1, 0, "KivoKit"));
    ASSERT_TRUE(kit);
    // Set after the mark is made, so a mark already on the screen has to change over, not only one
    // made later.
    kit->setProperty("reducedMotion", true);
    QStringList sources;
    // Follows the visual tree, so it collects just the art that is still placed in the mark. The
    // search for animations below goes through the object tree instead and also finds those that
    // have left the screen but are not deleted yet.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
        if (i->inherits("kivo::widgets::SvgArt"))
            sources << i->property("source").toString();
        for (QQuickItem* c : i->childItems())
            walk(c);
    };
    const auto animating = [&] {
        for (QObject* o : mark->findChildren<QObject*>()) {
            if (o->inherits("QQuickAbstractAnimation") && o->property("running").toBool())
                return true;
        }
        return false;
    };
    // The turning star's loader takes it off the screen at once and deletes it, with its
    // animation, on a later turn of the event loop.
    EXPECT_TRUE(test::waitUntil([&] {
        // The walk appends, so the list is emptied on each try; otherwise the sources would pile
        // up and the size would never be 1.
        sources.clear();
        walk(qobject_cast<QQuickItem*>(mark));
        return sources.size() == 1 && !animating();
    }));
    // Checked again so that a wait that ran out ends the test here and first() is not called on an
    // empty list.
    ASSERT_EQ(sources.size(), 1);
    EXPECT_TRUE(sources.first().endsWith(QStringLiteral("kivo-mark-small.svg"))) << sources.first().toStdString();
    EXPECT_FALSE(animating());
}

TEST(BackButton, RunsItsCallbackElsePopsWhenItCan)
{
    QmlFixture fx;
    // Three buttons for the three cases: one with a callback, one on the first page with nothing
    // to go back to, and one on a page that is pushed later.
    QObject* root = fx.make(R"(Item {
        property int pressed: 0
        property alias stack: stack
        GlassBackButton { objectName: "withCallback"; onPress: function() { parent.pressed++ } }
        StackView { id: stack; width: 200; height: 200
            initialItem: Item { GlassBackButton { objectName: "first" } } }
        Component { id: page; Item { GlassBackButton { objectName: "second" } } }
        function pushPage() { stack.push(page) }
    })");
    ASSERT_TRUE(root);
    // Emits clicked on the real button inside the glass one, so no window or mouse event is
    // needed.
    auto click = [](QQuickItem* back) {
        for (QObject* o : back->findChildren<QObject*>()) {
            if (o->inherits("QQuickAbstractButton"))
                QMetaObject::invokeMethod(o, "clicked");
        }
    };
    click(test::child(root, "withCallback"));
    EXPECT_EQ(root->property("pressed").toInt(), 1);
    QObject* stack = root->property("stack").value<QObject*>();
    click(test::child(root, "first"));
    EXPECT_EQ(stack->property("depth").toInt(), 1) << "the first page cannot be popped";
    QMetaObject::invokeMethod(root, "pushPage");
    EXPECT_EQ(stack->property("depth").toInt(), 2);
    click(test::child(root, "second"));
    // Without a callback the button finds the stack it stands in and pops it, from 2 pages back to
    // 1.
    EXPECT_TRUE(test::waitUntil([&] { return stack->property("depth").toInt() == 1; }));
}

namespace {

// The session's client as a test sets it: none (signed out) or one for a server and token.
class FakeSession : public state::Notifier<std::shared_ptr<api::KivoApi>> {
public:
    // Signed out until a test calls signIn().
    std::shared_ptr<api::KivoApi> build(state::Ref&) override { return nullptr; }
    void signIn(const QString& server, const QString& token) { setState(std::make_shared<api::KivoApi>(server, token)); }
    void signOut() { setState(nullptr); }
};
const state::NotifierProvider<FakeSession> fakeSession("fakeSession");

void useFakeSession(state::Container& c)
{
    // The app's provider is replaced by one that watches the fake session, so signIn() and
    // signOut() rebuild whatever depends on the client, as a real change of session does.
    c.overrideWith(session::apiProvider, std::make_shared<state::Provider<std::shared_ptr<api::KivoApi>>>(
        QStringLiteral("api"), [](state::Ref& ref) { return ref.watch(fakeSession); }));
    // The app's own binding of the session's pictures to the kit.
    root::bindKitSeams(c);
}

// An HTTP server on 127.0.0.1 that answers the directory with `directory` and any other path
// with a PNG, one request a connection, and records the requests.
struct PictureServer {
    QTcpServer server;
    // Kept as raw bytes, so that a test can check the exact request line and headers the kit sent.
    QByteArray request; // the last picture request
    QByteArray directory = R"({"live": true, "people": []})";
    // Counted apart from the pictures, so a test can see that the directory is asked for only
    // once.
    int directoryRequests = 0;
    explicit PictureServer(QColor colour)
    {
        // No port is given, so the system picks a free one and servers of different tests do not
        // collide. origin() reads it back.
        server.listen(QHostAddress::LocalHost);
        QImage img(30, 30, QImage::Format_ARGB32);
        img.fill(colour);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, png] {
            QTcpSocket* s = server.nextPendingConnection();
            // TCP may deliver a request in pieces, so each connection collects its own bytes and
            // answers only once the empty line that ends the headers is there. The buffer is
            // shared because the lambda needs to change it between calls.
            auto received = std::make_shared<QByteArray>();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, png, received] {
                *received += s->readAll();
                if (!received->contains("\r\n\r\n"))
                    return;
                // The space after the path is part of the match: it ends the request target, so a
                // longer path or one with a query is not taken for the directory.
                const bool listing = received->startsWith("GET /api/phone/directory ");
                if (listing)
                    ++directoryRequests;
                else
                    request = *received;
                const QByteArray body = listing ? directory : png;
                s->write(QByteArray("HTTP/1.1 200 OK\r\nContent-Type: ") + (listing ? "application/json" : "image/png")
                    + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                // Closes only after the written bytes are sent, so the answer is not cut off.
                s->disconnectFromHost();
            });
        });
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }
};

} // namespace

TEST(PersonAvatar, PhotoFromTheDirectoryWithTheSessionsAuthorization)
{
    QmlFixture fx;
    useFakeSession(fx.container);
    PictureServer pbx(Qt::red);
    // The two colleagues differ where it matters: version 0 stands for no picture, and the user
    // name with a space has to be encoded in the picture's address.
    pbx.directory = R"({"live": true, "people": [
        {"extensionId": 7, "extension": "100", "username": "reza", "displayName": "Reza", "avatarVersion": 0},
        {"extensionId": 8, "extension": "101", "username": "sara k", "displayName": "Sara", "avatarVersion": 3}]})";
    fx.container.notifier(fakeSession).signIn(pbx.origin(), QStringLiteral("tok-123"));
    QObject* avatar = fx.make("PersonAvatar { size: 40; name: 'Sara'; number: '101'; presence: 'busy' }");
    ASSERT_TRUE(avatar);
    QObject* face = avatar->property("face").value<QObject*>();
    // The directory is fetched over the network, so the face starts without a photo and gets it
    // later through its binding.
    EXPECT_TRUE(face->property("photo").toUrl().isEmpty()) << "the directory has no value yet";
    // The session's directory, as the app binds it, names the colleague of the number.
    EXPECT_TRUE(test::waitUntil([&] { return !face->property("photo").toUrl().isEmpty(); }));
    EXPECT_EQ(pbx.directoryRequests, 1);
    // The address is built from the colleague with extension 101: the user name with its space as
    // %20, and the version as v=3, so a new picture also gets a new address.
    EXPECT_EQ(face->property("photo").toUrl().toString(QUrl::FullyEncoded), pbx.origin() + QStringLiteral("/api/phone/avatars/sara%20k?v=3"));
    QQuickItem* photo = nullptr;
    for (QQuickItem* i : avatar->findChildren<QQuickItem*>()) {
        if (QByteArray(i->metaObject()->className()).contains("AvatarPhoto"))
            photo = i;
    }
    ASSERT_TRUE(photo);
    EXPECT_TRUE(test::waitUntil([&] { return photo->property("loaded").toBool(); }));
    // What really went over the wire: the same encoded address, and the session's token, which the
    // picture route gets as a bearer header.
    EXPECT_TRUE(pbx.request.startsWith("GET /api/phone/avatars/sara%20k?v=3 "));
    EXPECT_TRUE(pbx.request.contains("Authorization: Bearer tok-123\r\n"));
    // The directory has arrived by now, so the empty photo comes from version 0 and not from a
    // list still loading.
    QObject* withoutPhoto = fx.make("PersonAvatar { size: 40; name: 'Reza'; number: '100' }");
    ASSERT_TRUE(withoutPhoto);
    EXPECT_TRUE(withoutPhoto->property("face").value<QObject*>()->property("photo").toUrl().isEmpty())
        << "a colleague without a picture keeps the monogram";

    // Signing out takes the photo away; presence unknown shows no dot.
    fx.container.notifier(fakeSession).signOut();
    // The photo belongs to the session. Once the client is gone and the change is flushed, the
    // existing avatar drops it without being made again.
    fx.container.flush();
    EXPECT_TRUE(face->property("photo").toUrl().isEmpty());
}

TEST(PersonAvatar, NoAuthorizationToAnotherServer)
{
    QmlFixture fx;
    useFakeSession(fx.container);
    PictureServer other(Qt::blue);
    // The session's server and the picture's server share the host and differ only in the port, so
    // a comparison by host name alone would send the token to the wrong one.
    fx.container.notifier(fakeSession).signIn(QStringLiteral("http://127.0.0.1:1"), QStringLiteral("tok-123"));
    QObject* photo = fx.make(QByteArray("AvatarPhoto { width: 40; height: 40; source: '") + other.origin().toUtf8() + "/x.png' }");
    ASSERT_TRUE(photo);
    // The picture still loads without the header, so the check below looks at a request that was
    // really made and not at an empty one.
    EXPECT_TRUE(test::waitUntil([&] { return photo->property("loaded").toBool(); }));
    EXPECT_FALSE(other.request.contains("Authorization"));
}

TEST(PersonAvatar, PresenceDotAndLayers)
{
    QmlFixture fx;
    struct Row { const char* presence; bool dot; };
    for (const Row& r : { Row { "busy", true }, Row { "unknown", false }, Row { "", false }, Row { "available", true } }) {
        QObject* avatar = fx.make(QByteArray("PersonAvatar { size: 40; name: 'Sara'; presence: '") + r.presence + "' }");
        ASSERT_TRUE(avatar);
        QQuickItem* dot = nullptr;
        for (QQuickItem* i : avatar->findChildren<QQuickItem*>()) {
            // The dot has no name to search by, so it is found by its shape: at an avatar size of
            // 40 it is 12 wide with a radius of 6.
            if (qFuzzyCompare(i->width(), 12.0) && i->property("radius").toReal() == 6)
                dot = i;
        }
        // The dot exists for every presence and is only hidden for an unknown or empty one.
        ASSERT_TRUE(dot) << r.presence;
        EXPECT_EQ(dot->isVisible(), r.dot) << r.presence;
        // It starts at 29 and ends at 41 in an avatar of 40. The avatar's own width stays 40, so
        // this overhang does not move its neighbours in a row.
        EXPECT_EQ(dot->x(), 40 - 12 + 1) << "reaches 1 pixel past the right edge";
        EXPECT_EQ(dot->y(), 40 - 12 + 1);
        EXPECT_EQ(static_cast<QQuickItem*>(avatar)->width(), 40);
    }
}
