// The program `kivo`: owns the process and the one window, loads App and serves its channels.
#include "gl_probe.h"
#include "host_log.h"
#include "main_window.h"
#include "phone_links.h"
#include "renderer_choice.h"
#include "single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <utility>
#include <unistd.h>

namespace {

// The local socket a later launch hands its links to: in the user's private runtime folder,
// where no other user can put a listener of their own in its place.
QString instanceSocket()
{
    const QString name = qEnvironmentVariable("KIVO_INSTANCE", QStringLiteral("kivo-%1").arg(getuid()));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() || !QDir(runtime).exists() ? name : QDir(runtime).filePath(name);
}

QString appLibraryPath()
{
    const QString fromEnv = qEnvironmentVariable("KIVO_APP_LIBRARY");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {dir.filePath(QStringLiteral("libkivo_app.so")),
             dir.filePath(QStringLiteral("../lib/kivo/libkivo_app.so"))}) {
        if (QFile::exists(candidate))
            return candidate;
    }
    return QStringLiteral("kivo_app");
}

} // namespace

int main(int argc, char** argv)
{
    if (kivo::host::runGlProbe(argc, argv))
        return 0;
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The renderer's, the media's and Qt's threads would each get a heap of their own, most of
    // it left half empty for the rest of the run: a window that is mostly idle needs one.
    mallopt(M_ARENA_MAX, 1);
    // The banner's place above other windows and the hand-back of the focus need X11: on a
    // Wayland desktop with XWayland, Kivo runs as an X11 client unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QCoreApplication::setOrganizationName(QStringLiteral("Kivo"));
    QCoreApplication::setApplicationName(QStringLiteral("Kivo"));
    // Which renderer: asked of the GL driver while the application starts, in a process of its
    // own (see GlProbe).
    const kivo::host::RendererInputs rendering{qgetenv("QT_QUICK_BACKEND"), qgetenv("QMLSCENE_DEVICE"),
        qEnvironmentVariable("QT_QPA_PLATFORM"),
        kivo::host::storedGlassChoice(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))};
    kivo::host::GlProbe probe;
    if (kivo::host::needsGlProbe(rendering))
        probe.start("/proc/self/exe");
    // A widgets application: the tray icon and its menu are widgets on desktops whose trays
    // take icons the X11 way.
    QApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kivo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kivo"));
    QGuiApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));
    // Kivo stays registered to ring for incoming calls: closing the window never ends it.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // Every argument is a link to open; the phone links sort out what is not a phone link.
    const QStringList links = app.arguments().mid(1);
    kivo::host::SingleInstance instance(instanceSocket());
    if (instance.handOver(links))
        return 0;
    instance.listen();

    if (kivo::host::needsGlProbe(rendering)) {
        const QString renderer = probe.result(std::chrono::seconds(5));
        if (kivo::host::useSoftwareRenderer(rendering, renderer)) {
            kivo::host::log(QStringLiteral("Kivo: %1: drawing with the software renderer and the plain look")
                                .arg(renderer.isEmpty() ? QStringLiteral("no GL") : renderer));
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        }
    }

    kivo::host::PhoneLinks phoneLinks;
    for (const QString& l : links)
        phoneLinks.open(l);
    kivo::host::MainWindow window(phoneLinks);
    QObject::connect(&instance, &kivo::host::SingleInstance::reopened, &app, [&](const QStringList& more) {
        // The window first: App must know it is out of the tray before a link's call starts, or
        // that call goes to the banner kept for calls nobody is looking at.
        window.reopen();
        for (const QString& l : more)
            phoneLinks.open(l);
    });

    if (!window.setUp(appLibraryPath()))
        return 1;
    if (qEnvironmentVariableIsSet("KIVO_REPORT_STARTUP")) {
        // For tools/bench/startup.sh: how long until the first frame reached the screen.
        // frameSwapped comes from the render thread: several may be queued before we see one.
        auto reported = std::make_shared<bool>(false);
        QObject::connect(window.window(), &QQuickWindow::frameSwapped, &app, [reported, sinceStart] {
            if (std::exchange(*reported, true))
                return;
            std::fprintf(stderr, "startup: first-frame-ms=%lld\n", static_cast<long long>(sinceStart.elapsed()));
        });
    }
    // Building the interface leaves much freed memory behind (parsed QML, the first layout's
    // scratch): once the window has settled, give it back to the system.
    QTimer::singleShot(std::chrono::seconds(5), &app, [] { malloc_trim(0); });
    if (qEnvironmentVariableIsSet("KIVO_REPORT_FRAMES")) {
        // For tools/bench: every frame that reaches the screen, so that a window at rest can be
        // seen to draw nothing.
        QObject::connect(window.window(), &QQuickWindow::frameSwapped, &app, [sinceStart] {
            std::fprintf(stderr, "frame: ms=%lld\n", static_cast<long long>(sinceStart.elapsed()));
        }, Qt::QueuedConnection);
    }
    return app.exec();
}
