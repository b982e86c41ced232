#include "main_window.h"

#include "app_icon.h"
#include "banner_surface.h"
#include "core/channel/app_entry.h"
#include "host_log.h"
#include "notifications.h"
#include "phone_links.h"
#include "window_guard.h"
#include "window_place.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QSurfaceFormat>

namespace kivo::host {

MainWindow::MainWindow(PhoneLinks& links)
    : m_links(links)
    , m_loginItem(QCoreApplication::applicationFilePath())
{
}

MainWindow::~MainWindow()
{
    // App's objects live in the engine and the window: end them before the library goes.
    m_place.reset();
    m_bannerChannel = nullptr;
    m_channels.clear();
    m_links.detach();
    m_banner.reset();
    m_bannerSurface.reset();
    m_notifications.reset();
    m_window.reset();
    m_engine.reset();
}

bool MainWindow::setUp(const QString& appLibraryPath)
{
    m_engine = std::make_unique<QQmlEngine>();
    m_window = std::make_unique<QQuickWindow>();
    QSurfaceFormat format = m_window->format();
    format.setAlphaBufferSize(8);
    m_window->setFormat(format);
    // Clear background: the glass shows wherever App draws nothing.
    m_window->setColor(Qt::transparent);
    m_window->setFlag(Qt::FramelessWindowHint, true);
    m_window->setTitle(QStringLiteral("Kivo"));
    applyIcon(m_window.get(), ownIcon());
    // Before App runs, so App's own close handling sees a close first.
    m_guard = new WindowGuard(m_window.get());

    openChannels();

    m_app.setFileName(appLibraryPath);
    if (!m_app.load()) {
        log(QStringLiteral("Kivo: could not load the interface: %1").arg(m_app.errorString()));
        return false;
    }
    auto entry = reinterpret_cast<KivoAppEntry>(m_app.resolve(KIVO_APP_ENTRY));
    if (!entry) {
        log(QStringLiteral("Kivo: the interface has no entry point"));
        return false;
    }
    const KivoHostContext context{KIVO_HOST_ABI, m_engine.get(), m_window.get(), m_messenger.app()};
    if (entry(&context) != 0) {
        log(QStringLiteral("Kivo: the interface did not start"));
        return false;
    }
    // App has given the window its first size and place; the one the user left it in last
    // time wins, before the window first shows.
    m_place = std::make_unique<WindowPlaceKeeper>(m_window.get(),
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/window.json"),
        [this] { return m_banner && m_banner->active(); });
    m_place->restore();
    return true;
}

void MainWindow::openChannels()
{
    auto* messenger = m_messenger.host();
    // The order is the one App may rely on. Haptics has nothing to drive on a desktop: every
    // call is answered with null.
    m_channels.push_back(std::make_unique<HostChannel>(QStringLiteral("kivo/haptics"), messenger));
    m_channels.push_back(serveAppIcon(messenger, m_window.get()));
    m_notifications = std::make_unique<Notifications>(messenger, QDBusConnection::sessionBus());
    m_links.attach(messenger);
    m_bannerSurface = makeBannerSurface(m_window.get());
    m_banner = std::make_unique<Banner>(*m_bannerSurface);
    m_channels.push_back(serveBanner(messenger, *m_banner));
    m_bannerChannel = m_channels.back().get();
    m_channels.push_back(serveLoginItem(messenger, m_loginItem));
}

void MainWindow::reopen()
{
    if (!m_window)
        return;
    // A minimised window counts as gone: without a tray, minimised is where closing puts it.
    if (m_window->isVisible() && !(m_window->windowStates() & Qt::WindowMinimized))
        return;
    m_window->showNormal();
    m_window->raise();
    m_window->requestActivate();
    if (m_bannerChannel)
        m_bannerChannel->invoke(QStringLiteral("windowShown"));
}

} // namespace kivo::host
