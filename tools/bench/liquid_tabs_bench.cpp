// kivo-tabs-bench: frame times of the navigation bar's loupe tab bar with the glass look on:
// still frames (nothing moves, the window is drawn again), then frames in which a held finger
// drags the loupe back and forth across the bar (the loupe lifted, following on its springs).
//
//   xvfb-run -a -s '-screen 0 1280x800x24' build/bin/kivo-tabs-bench [--frames 300]
//
// Frames are rendered as fast as they can be (no vertical sync), on the GUI thread; 60 frames
// a second is a mean under 16.7 ms.
#include "core/state/container.h"
#include "core/theme/preference_folder.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_LiquidTabsPlugin)

namespace {

// Milliseconds between consecutive frames, `count` of them after `warmUp` frames; `each`
// runs before every frame is asked for.
std::vector<double> measure(QQuickView& view, int warmUp, int count, const std::function<void()>& each)
{
    std::vector<double> times;
    QElapsedTimer clock;
    int seen = 0;
    QEventLoop loop;
    auto conn = QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, [&] {
        ++seen;
        if (seen == warmUp)
            clock.start();
        else if (seen > warmUp) {
            times.push_back(clock.nsecsElapsed() / 1e6);
            clock.restart();
        }
        if (int(times.size()) >= count)
            loop.quit();
        each();
        view.update();
    });
    each();
    view.update();
    loop.exec();
    QObject::disconnect(conn);
    return times;
}

void report(const char* label, std::vector<double> t, QSize size)
{
    std::sort(t.begin(), t.end());
    const double mean = std::accumulate(t.begin(), t.end(), 0.0) / t.size();
    std::printf("tab bar %-7s: %zu frames, %dx%d: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms (%.1f fps)\n",
        label, t.size(), size.width(), size.height(), mean, t[t.size() / 2], t[t.size() * 95 / 100], t.back(),
        1000.0 / mean);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({ QStringLiteral("frames"), QStringLiteral("Frames to time in each state."), QStringLiteral("n"),
        QStringLiteral("300") });
    cli.process(app);
    const int frames = std::max(10, cli.value(QStringLiteral("frames")).toInt());

    QTemporaryDir prefs;
    kivo::state::Container container;
    kivo::theme::usePreferenceFolder(container, prefs.path());
    kivo::state::Container::setApp(&container);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/liquid_tabs_bench/TabsBench.qml")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    view.show();
    QQuickItem* root = view.rootObject();
    measure(view, 1, 5, [] {});
    if (view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        std::fprintf(stderr, "kivo-tabs-bench: software rendering: glass is not drawn (run under xvfb-run)\n");

    report("still", measure(view, 30, frames, [] {}), view.size());
    QMetaObject::invokeMethod(root, "press");
    const auto moving = measure(view, 30, frames, [root] { QMetaObject::invokeMethod(root, "drag", Q_ARG(QVariant, 6.0)); });
    if (!root->property("lifted").toBool())
        std::fprintf(stderr, "kivo-tabs-bench: the loupe was not lifted while dragging\n");
    report("moving", moving, view.size());
    QMetaObject::invokeMethod(root, "release");
    kivo::state::Container::setApp(nullptr);
    return 0;
}
