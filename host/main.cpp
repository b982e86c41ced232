// The program `kivo`: owns the process and the one window, loads App and serves its channels.
#include "host_log.h"
#include "main_window.h"
#include "phone_links.h"
#include "single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QUrl>
#include <cstdio>
#include <memory>
#include <utility>
#include <unistd.h>

namespace {

QStringList linksFrom(const QStringList& args)
{
    QStringList links;
    for (const QString& a : args) {
        const QString scheme = QUrl(a).scheme().toLower();
        if (scheme == QLatin1String("tel") || scheme == QLatin1String("callto") || scheme == QLatin1String("sip")
            || scheme == QLatin1String("kivo"))
            links << a;
    }
    return links;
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

// Brings every window back when Kivo is launched again and none is visible.
void reopen(QGuiApplication& app)
{
    const auto windows = app.topLevelWindows();
    const bool anyVisible = std::any_of(windows.begin(), windows.end(), [](QWindow* w) { return w->isVisible(); });
    if (anyVisible)
        return;
    for (QWindow* w : windows) {
        w->show();
        w->raise();
        w->requestActivate();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Kivo"));
    QGuiApplication::setApplicationName(QStringLiteral("Kivo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kivo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kivo"));
    QGuiApplication::setApplicationVersion(QStringLiteral(KIVO_VERSION));
    // Kivo stays registered to ring for incoming calls: closing the window never ends it.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    const QStringList links = linksFrom(app.arguments().mid(1));
    const QString instanceName = qEnvironmentVariable("KIVO_INSTANCE",
        QStringLiteral("kivo-%1").arg(getuid()));
    kivo::host::SingleInstance instance(instanceName);
    if (instance.handOver(links))
        return 0;
    instance.listen();

    kivo::host::PhoneLinks phoneLinks;
    for (const QString& l : links)
        phoneLinks.open(l);
    QObject::connect(&instance, &kivo::host::SingleInstance::reopened, &app, [&](const QStringList& more) {
        for (const QString& l : more)
            phoneLinks.open(l);
        reopen(app);
    });

    kivo::host::MainWindow window(phoneLinks);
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
    return app.exec();
}
