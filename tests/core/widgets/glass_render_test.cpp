// What the glass shader draws, read back from a real GL window (run under Xvfb: the
// offscreen platform's software renderer leaves shader effects out).
#include "qml_fixture.h"

#include <QQuickView>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

using namespace kivo;

namespace {

// A backdrop black on the left half and white on the right (edge at x = 200), and one lens.
const char* kScene = R"(
import QtQuick
import Kivo.Widgets
Item {
    width: 400; height: 200
    property alias lens: lens
    GlassBackdrop {
        anchors.fill: parent
        Row {
            Rectangle { width: 200; height: 200; color: "black" }
            Rectangle { width: 200; height: 200; color: "white" }
        }
    }
    KivoLens { id: lens; x: 150; y: 40; width: 100; height: 120; radius: 16 }
}
)";

struct Scene {
    test::QmlFixture fx;
    QQuickView view { &fx.engine, nullptr };
    QObject* lens = nullptr;
    bool gl = false;

    Scene()
    {
        view.setResizeMode(QQuickView::SizeViewToRootObject);
        QQmlComponent c(&fx.engine);
        c.setData(kScene, QUrl());
        auto* root = qobject_cast<QQuickItem*>(c.create());
        EXPECT_TRUE(root) << c.errorString().toStdString();
        if (!root)
            return;
        view.setContent(QUrl(), nullptr, root);
        lens = root->property("lens").value<QObject*>();
        view.show();
        frame();
        gl = view.rendererInterface()->graphicsApi() != QSGRendererInterface::Software;
    }
    void frame()
    {
        for (int i = 0; i < 3; ++i) {
            QSignalSpy swapped(&view, &QQuickWindow::frameSwapped);
            view.update();
            swapped.wait(1000);
        }
    }
    QImage shot(const char* prop = nullptr, QVariant value = {})
    {
        if (prop)
            lens->setProperty(prop, value);
        frame();
        return view.grabWindow();
    }
};

int grey(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)); }

// Columns of a row whose grey lies well between the row's darkest and lightest.
int transitionWidth(const QImage& img, int y, int from, int to)
{
    int lo = 255, hi = 0;
    for (int x = from; x < to; ++x) {
        lo = std::min(lo, grey(img, x, y));
        hi = std::max(hi, grey(img, x, y));
    }
    int n = 0;
    for (int x = from; x < to; ++x) {
        const int g = grey(img, x, y);
        if (g > lo + (hi - lo) / 10 && g < hi - (hi - lo) / 10)
            ++n;
    }
    return n;
}

} // namespace

#define REQUIRE_GL(scene) ASSERT_TRUE((scene).gl) << "no GL context: run under Xvfb, as tools/test/run-tests.sh does"

TEST(GlassRender, FrostedGlassBlursTheEdgeBehindIt)
{
    Scene s;
    REQUIRE_GL(s);
    const QImage bare = s.shot("strength", 0.0);
    EXPECT_LE(transitionWidth(bare, 100, 170, 230), 1) << "strength 0 shows the backdrop unchanged";
    EXPECT_EQ(grey(bare, 190, 100), 0);
    EXPECT_EQ(grey(bare, 210, 100), 255);

    s.lens->setProperty("strength", 1.0);
    s.lens->setProperty("frosted", true);
    const QImage frosted = s.shot("blur", 18.0);
    EXPECT_GE(transitionWidth(frosted, 100, 170, 230), 6) << "the sharp edge is spread over several pixels";
    // The light frosted fill (white at 0.5) lifts the black side.
    EXPECT_GT(grey(frosted, 165, 100), 90);
}

// Only the region behind the shown lenses is drawn again for them, at half size, and it
// follows the lenses; with the glass off nothing is.
TEST(GlassRender, TheGlassSamplesOnlyTheRegionBehindItsLenses)
{
    Scene s;
    REQUIRE_GL(s);
    auto* root = s.view.rootObject();
    QQuickItem* backdrop = root->childItems().value(0);
    ASSERT_TRUE(backdrop && backdrop->property("glassTexture").isValid());
    const auto texture = [&] { return backdrop->property("glassTexture").value<QObject*>()->property("textureSize").toSize(); };
    s.frame();
    // The lens (150, 40, 100 x 120) reaches 24 px further, snapped out to 64 px, inside 400 x 200.
    EXPECT_EQ(backdrop->property("region").toRectF(), QRectF(64, 0, 256, 192));
    EXPECT_EQ(texture(), QSize(128, 96));
    EXPECT_TRUE(backdrop->property("sampling").toBool());

    s.lens->setProperty("x", 10);
    s.frame();
    EXPECT_EQ(backdrop->property("region").toRectF(), QRectF(0, 0, 192, 192));

    s.lens->setProperty("visible", false);
    s.frame();
    EXPECT_FALSE(backdrop->property("sampling").toBool()) << "no lens shows";
    s.lens->setProperty("visible", true);
    s.frame();
    EXPECT_TRUE(backdrop->property("sampling").toBool());

    s.fx.container.notifier(l10n::liquidGlassProvider).set(false);
    s.fx.container.flush();
    s.frame();
    EXPECT_FALSE(backdrop->property("sampling").toBool()) << "nothing is drawn twice with the glass off";
}

TEST(GlassRender, ClearGlassBendsAndMagnifies)
{
    Scene s;
    REQUIRE_GL(s);
    s.lens->setProperty("clear", true);
    // The lens's left rim at x = 195: 6 px inside it the glass bends outward-lying black in,
    // where the backdrop itself is white.
    s.lens->setProperty("x", 195);
    QImage img = s.shot();
    EXPECT_LT(grey(img, 201, 100), 100) << "refraction near the rim";
    EXPECT_GT(grey(img, 240, 100), 200) << "the middle of a clear lens shows what is behind";

    // A loupe of 0.5 centred at x = 180 shows the edge at x = 190 instead of 200.
    s.lens->setProperty("x", 130);
    s.lens->setProperty("magnification", 0.5);
    img = s.shot();
    EXPECT_GT(grey(img, 195, 100), 200);
    EXPECT_LT(grey(img, 185, 100), 60);
}

TEST(GlassRender, PlainLookDrawsNoShader)
{
    Scene s;
    REQUIRE_GL(s);
    s.lens->setProperty("clear", true);
    s.lens->setProperty("x", 195);
    s.fx.container.notifier(l10n::liquidGlassProvider).set(false);
    s.fx.container.flush();
    const QImage img = s.shot();
    EXPECT_EQ(grey(img, 201, 100), 255) << "no bending without the glass layer";
}

// The plain sheet blurs the same backdrop texture the glass samples; turning the glass look on
// while one is up (or after one was shown) must leave the texture whole for every lens.
TEST(GlassRender, ThePlainSheetBlursTheBackdropAndLeavesItsLayerWhole)
{
    test::QmlFixture fx;
    fx.container.notifier(l10n::liquidGlassProvider).set(false);
    fx.container.flush();
    QQuickView view(&fx.engine, nullptr);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    QQmlComponent c(&fx.engine);
    c.setData(R"(
import QtQuick
import Kivo.Widgets
Item {
    width: 400; height: 200
    property alias backdrop: backdrop
    property alias frosted: frosted
    GlassBackdrop {
        id: backdrop
        anchors.fill: parent
        Row {
            Rectangle { width: 200; height: 200; color: "black" }
            Rectangle { width: 200; height: 200; color: "white" }
        }
    }
    Loader { id: frosted; x: 150; y: 40; width: 100; height: 120; sourceComponent: FrostedBackdrop { radius: 16 } }
    KivoLens { x: 260; y: 40; width: 100; height: 120; radius: 16 }
}
)", QUrl());
    auto* root = qobject_cast<QQuickItem*>(c.create());
    ASSERT_TRUE(root) << c.errorString().toStdString();
    view.setContent(QUrl(), nullptr, root);
    view.show();
    auto frame = [&] {
        for (int i = 0; i < 3; ++i) {
            QSignalSpy swapped(&view, &QQuickWindow::frameSwapped);
            view.update();
            swapped.wait(1000);
        }
        return view.grabWindow();
    };
    QImage img = frame();
    ASSERT_NE(view.rendererInterface()->graphicsApi(), QSGRendererInterface::Software)
        << "no GL context: run under Xvfb, as tools/test/run-tests.sh does";
    auto* backdrop = root->property("backdrop").value<QQuickItem*>();
    EXPECT_TRUE(backdrop->property("sampling").toBool()) << "the plain sheet keeps the backdrop drawn for sampling";
    EXPECT_GE(transitionWidth(img, 100, 170, 230), 6) << "the edge behind the plain sheet is blurred";

    root->property("frosted").value<QObject*>()->setProperty("active", false);
    fx.container.notifier(l10n::liquidGlassProvider).set(true);
    fx.container.flush();
    img = frame();
    EXPECT_GT(grey(img, 310, 100), 200) << "a lens over white still shows white";
    fx.container.notifier(l10n::liquidGlassProvider).set(false);
    fx.container.flush();
    frame();
    EXPECT_FALSE(backdrop->property("sampling").toBool())
        << "nothing holds the backdrop once the sheet has gone and the glass is off";
}
