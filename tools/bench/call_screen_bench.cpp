// kivo-call-screen-bench: the CPU the call screen costs per frame at 1200 x 780, with the
// animated background of a ringing call (each look) and with a call in progress, whose only
// change is the one-second tick of its running time.
//
//   xvfb-run -a -s '-screen 0 1400x900x24' build/bin/kivo-call-screen-bench [--frames 300]
//
// The animated looks are measured at the display's pace (vertical sync as the window system
// gives it). Two CPU times are divided by the frames shown: the GUI thread's (bindings,
// animations, the scene graph's sync: what the screen itself costs) and the whole process's
// (with Mesa's software rasteriser under Xvfb this includes drawing every pixel, which a GPU
// does elsewhere). The call in progress
// is left alone for a few seconds: the frames it draws per second show whether the tick
// repaints only its text.
#include "core/l10n/preference_providers.h"
#include "core/state/container.h"
#include "core/theme/preference_folder.h"
#include "core/theme/system_accent.h"
#include "fake_calls.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <ctime>

Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_CallScreenPlugin)

using namespace kivo;

namespace {

double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Run {
    int frames = 0;
    double cpu = 0; // every thread
    double gui = 0; // the GUI thread: bindings, animations, the scene graph's sync
    double wall = 0;
};

// Counts frames and CPU while the view runs on its own for `seconds` (after `warmUp` frames).
Run watch(QQuickView& view, double seconds, int warmUp, int maxFrames)
{
    Run r;
    int seen = 0;
    QElapsedTimer wall;
    double cpu0 = 0, gui0 = 0;
    QEventLoop loop;
    auto conn = QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, [&] {
        ++seen;
        if (seen == warmUp) {
            wall.start();
            cpu0 = cpuMs();
            gui0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        } else if (seen > warmUp) {
            ++r.frames;
            if (r.frames >= maxFrames)
                loop.quit();
        }
    });
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, &loop, [&] {
        if (wall.isValid())
            loop.quit();
        else
            stop.start(100);
    });
    stop.start(int(seconds * 1000));
    loop.exec();
    QObject::disconnect(conn);
    r.wall = wall.isValid() ? wall.nsecsElapsed() / 1e6 : 0;
    r.cpu = wall.isValid() ? cpuMs() - cpu0 : 0;
    r.gui = wall.isValid() ? cpuMs(CLOCK_THREAD_CPUTIME_ID) - gui0 : 0;
    return r;
}

QJsonObject fixture(const QString& look, bool ringing)
{
    QJsonObject call{{"id", "c1"}, {"number", "09121234567"}, {"name", "Mina Jafari"}};
    if (ringing) {
        call["direction"] = "incoming";
        call["phase"] = "ringing";
    } else {
        call["phase"] = "active";
        call["answered"] = 83;
    }
    return {{"calls", QJsonArray{call}}, {"look", look}};
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.addHelpOption();
    cli.addOption({QStringLiteral("frames"), QStringLiteral("Frames to count for each animated look."), QStringLiteral("n"),
                   QStringLiteral("300")});
    cli.addOption({QStringLiteral("idle"), QStringLiteral("Seconds to watch a call in progress."), QStringLiteral("s"),
                   QStringLiteral("5")});
    cli.process(app);
    const int frames = cli.value(QStringLiteral("frames")).toInt();
    const double idle = cli.value(QStringLiteral("idle")).toDouble();

    struct Case {
        const char* label;
        QString look;
        bool ringing;
    };
    const Case cases[] = {
        {"ringing, aurora shader", QStringLiteral("aurora"), true},
        {"ringing, great-bear shader", QStringLiteral("ursaMajor"), true},
        {"ringing, painted blobs", QStringLiteral("gradient"), true},
        {"ringing, Kivo star", QStringLiteral("kivo"), true},
        {"in progress (tick only)", QStringLiteral("kivo"), false},
    };
    for (const Case& k : cases) {
        QTemporaryDir prefs;
        state::Container container;
        theme::usePreferenceFolder(container, prefs.path());
        container.overrideWith(theme::systemAccentReaderProvider,
                               state::overrideValue(theme::systemAccentReaderProvider,
                                                    theme::SystemAccentReader([](theme::AccentCallback done) { done(std::nullopt); })));
        fakes::useFakeCalls(container, fixture(k.look, k.ringing));
        state::Container::setApp(&container);
        container.flush();
        Run r;
        {
            QQuickView view;
            view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
            view.setResizeMode(QQuickView::SizeRootObjectToView);
            view.resize(1200, 780);
            view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Kivo/CallScreen/MobileCallScreen.qml")));
            if (!view.rootObject()) {
                for (const auto& e : view.errors())
                    std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
                return 1;
            }
            view.show();
            r = k.ringing ? watch(view, 60, 30, frames) : watch(view, idle, 3, 1 << 30);
        }
        state::Container::setApp(nullptr);
        if (r.frames == 0) {
            std::printf("%-28s: no frames drawn in the time watched\n", k.label);
            continue;
        }
        std::printf("%-28s: %d frames in %.0f ms (%.1f fps); CPU per frame: GUI thread %.2f ms, whole process %.2f ms "
                    "(%.0f %% of one core)\n",
                    k.label, r.frames, r.wall, r.frames * 1000.0 / r.wall, r.gui / r.frames, r.cpu / r.frames,
                    100.0 * r.cpu / r.wall);
    }
    return 0;
}
