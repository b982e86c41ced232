// kivo-glass-bench: renders a window full of glass panels for 300 frames with the glass
// look on and again with it off, and prints the frame times.
//
//   xvfb-run -a -s '-screen 0 1400x900x24' build/bin/kivo-glass-bench [--frames 300]
//
// Frames are rendered as fast as they can be (no vertical sync), on the GUI thread.
#include "core/theme/preference_folder.h"
#include "core/l10n/preference_providers.h"
#include "core/state/container.h"
#include "core/theme/system_accent.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <numeric>

// Loads one QML window and times it twice, switching liquidGlassProvider in the app's container
// between the passes. In measure each swapped frame requests the next, so a nested event loop
// keeps rendering until enough intervals are collected; report then turns them into one line of
// figures. The render loop and swap interval are chosen before the application object exists, and
// the container is registered before the QML is loaded.
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

namespace {

// Milliseconds between consecutive frames, `count` of them after `warmUp` frames.
std::vector<double> measure(QQuickView& view, int warmUp, int count)
{
    std::vector<double> times;
    QElapsedTimer clock;
    // With warmUp 30 and count 300, swap 30 starts the clock, swap 31 gives the first interval and
    // swap 330 ends the loop. warmUp must be at least 1, because seen is already 1 at the first
    // swap and the clock would not be started.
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
        view.update();
    });
    view.update();
    loop.exec();
    QObject::disconnect(conn);
    return times;
}

// Takes its own copy to sort, and needs at least one time. With 300 times the median is t[150] and
// p95 is t[285]; with 10 they are t[5] and t[9], the latter also the maximum.
void report(const char* label, std::vector<double> t, int panels, QSize size)
{
    std::sort(t.begin(), t.end());
    const double mean = std::accumulate(t.begin(), t.end(), 0.0) / t.size();
    std::printf("glass %-3s: %zu frames, %d panels, %dx%d: mean %.2f ms, median %.2f ms, p95 %.2f ms, max %.2f ms (%.1f fps)\n",
        label, t.size(), panels, size.width(), size.height(), mean, t[t.size() / 2], t[t.size() * 95 / 100], t.back(),
        1000.0 / mean);
}

} // namespace

int main(int argc, char** argv)
{
    // The basic loop renders on the GUI thread, so frameSwapped reaches measure directly instead
    // of being queued from a render thread.
    qputenv("QSG_RENDER_LOOP", "basic");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0);
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({ QStringLiteral("frames"), QStringLiteral("Frames to time in each look."), QStringLiteral("n"),
        QStringLiteral("300") });
    cli.process(app);
    // Text that is not a number converts to 0 and so becomes 10 frames, which keeps report from
    // getting an empty list.
    const int frames = std::max(10, cli.value(QStringLiteral("frames")).toInt());

    // Declared before the container and the view, so the folder is deleted only after both are
    // gone.
    QTemporaryDir prefs;
    kivo::state::Container container;
    kivo::theme::usePreferenceFolder(container, prefs.path());
    kivo::state::Container::setApp(&container);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/glass_bench/GlassBench.qml")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    view.show();
    const int panels = view.rootObject()->property("columns").toInt() * view.rootObject()->property("rows").toInt();
    // These times are thrown away: six swaps bring the scene graph up, so that the graphics API
    // asked for next is the one in use.
    measure(view, 1, 5);
    if (view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        std::fprintf(stderr, "kivo-glass-bench: software rendering: glass is not drawn (run under xvfb-run)\n");

    for (const bool on : { true, false }) {
        container.notifier(kivo::l10n::liquidGlassProvider).set(on);
        // The change is flushed before timing, and the 30 warm-up frames keep the cost of the
        // switch out of the results.
        container.flush();
        report(on ? "on" : "off", measure(view, 30, frames), panels, view.size());
    }
    return 0;
}
